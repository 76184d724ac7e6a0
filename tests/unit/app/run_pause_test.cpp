#include "app/run_pause.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "app/options.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/run_results.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

using test::Ended;
using test::NotStarted;

TEST(RunPauseTest, TheLineSaysTheCommandTheOutcomeAndTheTime) {
  EXPECT_EQ(PauseLine(Ended(3, 0, 2431)),
            "KORMAIL.EXE -scan ended with exit code 3 after 2.4 s. Press a key to return to "
            "KorTools.");
  EXPECT_EQ(PauseLine(Ended(0, 0, 12)),
            "KORMAIL.EXE -scan ended with exit code 0 after 0.0 s. Press a key to return to "
            "KorTools.");
  RunResult crashed = Ended(0, SIGSEGV, 96);
  crashed.call = {"BASEPAK.EXE", {}};
  EXPECT_EQ(PauseLine(crashed),
            "BASEPAK.EXE was ended by signal 11 (Segmentation fault) after 0.1 s. Press a key to "
            "return to KorTools.");
}

// Each word as the child got it, quoted where a blank or a control character would make the
// line ambiguous or reach the terminal raw.
TEST(RunPauseTest, TheArgumentsStandAsPassedAndNoControlCharacterReachesTheTerminal) {
  RunResult result = Ended(1, 0, 0);
  result.call.arguments = {"a b", "\x1b[2J", "caf\xc3\xa9", ""};
  const std::string line = PauseLine(result);
  EXPECT_TRUE(line.starts_with("KORMAIL.EXE \"a b\" \"\\x1B[2J\" caf\xc3\xa9 \"\" ended with"))
      << line;
  for (const char c : line) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
}

TEST(RunPauseTest, TheDurationReadsInTheUnitsThatFit) {
  const struct {
    std::int64_t ms;
    const char* text;
  } cases[] = {
      {0, "0.0 s"},
      {49, "0.0 s"},
      {50, "0.1 s"},
      {2431, "2.4 s"},
      {59'949, "59.9 s"},
      {59'950, "1 min 0 s"},
      {725'300, "12 min 5 s"},
      {3'599'999, "1 h 0 min"},
      {7'385'000, "2 h 3 min"},
      {-5, "0.0 s"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunDuration(c.ms), c.text) << c.ms;
}

TEST(RunPauseTest, PausesAfterWhatTheOptionNamesButNeverTheShellOrAFailedStart) {
  struct Case {
    const char* name;
    RunResult result;
    bool shell;
    bool never, failure, always;
  };
  const Case cases[] = {
      {"exit 0", Ended(0, 0), false, false, false, true},
      {"exit 3", Ended(3, 0), false, false, true, true},
      {"signal", Ended(0, SIGSEGV), false, false, true, true},
      {"failed start", NotStarted(), false, false, false, false},
      {"shell exit 0", Ended(0, 0), true, false, false, false},
      {"shell exit 1", Ended(1, 0), true, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PausesAfter(PauseAfterRun::kNever, c.result, c.shell), c.never) << c.name;
    EXPECT_EQ(PausesAfter(PauseAfterRun::kFailure, c.result, c.shell), c.failure) << c.name;
    EXPECT_EQ(PausesAfter(PauseAfterRun::kAlways, c.result, c.shell), c.always) << c.name;
  }
}

class PauseAfterChildTest : public test::ComponentTest {
 protected:
  void TearDown() override {
    SetProgramOptions({});
    ComponentTest::TearDown();
  }
  static void Pause(PauseAfterRun when) {
    Options options;
    options.pause = when;
    SetProgramOptions(options);
  }
};

TEST_F(PauseAfterChildTest, HoldsTheLineOnlyWhenTheOptionAsks) {
  std::vector<std::string> held;
  const HoldForKey hold = [&](std::string_view line) { held.emplace_back(line); };
  PauseAfterChild(Ended(3, 0, 2431), false, hold);
  EXPECT_TRUE(held.empty()) << "never, by default";
  Pause(PauseAfterRun::kFailure);
  PauseAfterChild(Ended(0, 0), false, hold);
  EXPECT_TRUE(held.empty());
  PauseAfterChild(Ended(3, 0, 2431), false, hold);
  EXPECT_EQ(held, std::vector<std::string>{PauseLine(Ended(3, 0, 2431))});
}

// The key that ends the pause is the pause's: the menu never sees it.
TEST_F(PauseAfterChildTest, TheLentTerminalTakesTheKeyThatEndsThePause) {
  Pause(PauseAfterRun::kAlways);
  backend.PushKeys({kKeyEsc, 'x'});
  ScreenLendTerminal([] { PauseAfterChild(Ended(0, 0, 100), false, ScreenHoldLentTerminal); });
  EXPECT_EQ(backend.HeldLines(), std::vector<std::string>{PauseLine(Ended(0, 0, 100))});
  EXPECT_EQ(ReadKey(), 'x');
}

}  // namespace
}  // namespace kor
