// A soak run of the whole program in simulated time: at least 100,000 seeded random keys
// through the main menu, every pull-down and dialog, the setup screen with its saves and
// discards, the help viewer and its index, the node prompt, the screen saver's blanking and
// waking, and real starts of recording stand-ins for the utilities and the shell, the
// full-screen phase begun again each time the keys end it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "app/launcher.h"
#include "app/main_menu.h"
#include "app/settings.h"
#include "app/utilities.h"
#include "sys/program_runner.h"
#include "tests/soak/soak_run.h"
#include "ui/components/components.h"
#include "ui/screen/screen.h"

namespace kor::soak {
namespace {

constexpr std::int64_t kKeys = 100'000;
constexpr std::uint64_t kSeed = 0x4B6F72546F6F6C73;  // "KorTools"
// Ten minutes before midnight, so that the run goes on into the next days.
constexpr std::int64_t kStartMs = (23 * 60 + 50) * 60'000LL;

// KORTOOLS_SOAK_SEED runs another seed, to look further.
std::uint64_t Seed() {
  const char* seed = std::getenv("KORTOOLS_SOAK_SEED");
  return seed ? std::strtoull(seed, nullptr, 0) : kSeed;
}

std::string ProgramOf(std::uint32_t itemKey) {
  return ParseCommandLine(UtilityCommandLine(itemKey), false).program;
}

std::vector<std::string> MenuPrograms() {
  std::vector<std::string> programs;
  for (const std::uint32_t key : MenuItemKeys()) {
    if (key != kItemShell && RunsAProgram(key)) programs.push_back(ProgramOf(key));
  }
  return programs;
}

void Report(const Figures& figures, std::int64_t simulatedMs, double wallSeconds,
            std::uint64_t seed) {
  std::cout << "soak: seed " << seed << ", " << figures.keys << " keys, " << figures.phases
            << " full-screen phases, " << static_cast<double>(simulatedMs) / 3'600'000.0
            << " simulated hours, " << wallSeconds << " s\n"
            << "soak: " << figures.LaunchCount() << " launches, " << figures.FailedStarts()
            << " failed starts, " << figures.saves << " saves, " << figures.discards
            << " discards, " << figures.wakes << " saver wakes, " << figures.menuPicturesChecked
            << " menu pictures checked, " << figures.breaks << " Ctrl-Breaks as keys\n";
  for (const auto& [place, count] : figures.visits) {
    std::cout << "soak: reached " << PlaceName(place) << " " << count << " times\n";
  }
  for (const auto& [program, count] : figures.launches) {
    std::cout << "soak: started " << program << " " << count << " times\n";
  }
}

TEST(SoakTest, HundredThousandKeysThroughTheWholeProgram) {
  const auto wallStart = std::chrono::steady_clock::now();
  SoakBackend backend(kStartMs);
  ScreenInit(&backend);
  ScreenSetBreakHandler([] { ADD_FAILURE() << "Ctrl-Break reached the break handler"; });
  ASSERT_EQ(setenv("TASK", "7", 1), 0);
  ResetComponents();
  settings = DefaultSettings();
  SoakWorld world(MenuPrograms(), ProgramOf(kItemKorLink), ProgramOf(kItemDirax));
  ASSERT_TRUE(world.Ready());
  SoakRun run(backend, world, Seed());
  ASSERT_EQ(run.LearnFreshMenu(), FreshMenuPictureCount());

  run.Run(kKeys);
  const Figures& figures = run.Result();
  const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - wallStart;
  Report(figures, backend.Now() - kStartMs, wall.count(), Seed());

  EXPECT_GE(figures.keys, kKeys);
  EXPECT_EQ(backend.StarvedReads(), 0);
  // The terminal is lent for every start, the failed ones too, and always taken back.
  EXPECT_EQ(backend.Lends(), figures.LaunchCount() + figures.FailedStarts())
      << figures.LaunchCount() << " launches, " << figures.FailedStarts() << " failed starts";
  EXPECT_EQ(backend.TakeBacks(), backend.Lends());
  // kortools.cfg is absent or one record of the settings last saved.
  if (const std::optional<std::string> file = world.SettingsBytes()) {
    ToolsSettings inFile;
    EXPECT_EQ(file->size(), kSettingsRecordSize);
    EXPECT_EQ(ReadSettingsFile(kSettingsFileName, inFile), 0);
    EXPECT_EQ(inFile, settings);
  }
  // Every part was reached.
  for (const std::string& program : MenuPrograms()) {
    const bool startable = program != ProgramOf(kItemKorLink) && program != ProgramOf(kItemDirax);
    EXPECT_TRUE(!startable || figures.launches.count(program) > 0) << program << " never started";
  }
  EXPECT_GT(figures.launches.count("shell"), 0u);
  for (int place = 0; place < kPlaceCount; ++place) {
    EXPECT_GT(figures.visits.count(static_cast<Place>(place)), 0u)
        << PlaceName(static_cast<Place>(place)) << " never reached";
  }
  EXPECT_GT(figures.phases, 1);
  EXPECT_GT(figures.saves, 0);
  EXPECT_GT(figures.discards, 0);
  EXPECT_GT(figures.wakes, 0);
}

}  // namespace
}  // namespace kor::soak
