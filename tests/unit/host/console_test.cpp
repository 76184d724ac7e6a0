#include "ui/host/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kor {
namespace {

std::string TextOf(const std::vector<ChildCell>& cells) {
  std::string text;
  for (const ChildCell& cell : cells) text += static_cast<char>(cell.chars[0]);
  return text;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ConsoleInit(); }
};

TEST_F(ConsoleTest, NothingIsKeptBeforeARun) {
  EXPECT_EQ(ConsoleState(), ConsoleKept::Nothing);
  EXPECT_EQ(ConsoleLines().Size(), 0U);
}

// The lines scrolled off the top, then the last screen row by row.
TEST_F(ConsoleTest, KeepsTheLinesGoneAndTheLastScreen) {
  ChildEmulator emulator(4, 10, true);
  ConsoleKeepRun(emulator);
  for (int n = 1; n <= 6; ++n) emulator.Feed("line " + std::to_string(n) + "\r\n");
  ConsoleKeepScreen(emulator);
  ASSERT_EQ(ConsoleState(), ConsoleKept::Lines);
  ASSERT_EQ(ConsoleLines().Size(), 3U + 4U);
  EXPECT_EQ(TextOf(ConsoleLines().Line(0, 6)), "line 1");
  EXPECT_EQ(TextOf(ConsoleLines().Line(5, 6)), "line 6");
  EXPECT_EQ(TextOf(ConsoleLines().Line(6, 6)), "      ");
}

TEST_F(ConsoleTest, ANewRunReplacesTheOldOneAndARunOnTheRealTerminalKeepsNothing) {
  ChildEmulator first(2, 10, true);
  ConsoleKeepRun(first);
  first.Feed("old\r\nold\r\nold\r\n");
  ConsoleKeepScreen(first);
  ChildEmulator second(2, 10, true);
  ConsoleKeepRun(second);
  second.Feed("new");
  ConsoleKeepScreen(second);
  ASSERT_EQ(ConsoleLines().Size(), 2U);
  EXPECT_EQ(TextOf(ConsoleLines().Line(0, 3)), "new");
  ConsoleNotKept();
  EXPECT_EQ(ConsoleState(), ConsoleKept::NotKept);
  EXPECT_EQ(ConsoleLines().Size(), 0U);
}

struct ScrollCase {
  const char* name;
  std::size_t top;
  std::size_t lines;
  Key key;
  std::optional<std::size_t> next;
};

// 100 lines on pages of 25: the last page starts at 75.
const ScrollCase kScrollCases[] = {
    {"UpAtTheTop", 0, 100, kKeyUp, 0},
    {"Up", 10, 100, kKeyUp, 9},
    {"DownAtTheEnd", 75, 100, kKeyDown, 75},
    {"Down", 10, 100, kKeyDown, 11},
    {"PgUp", 75, 100, kKeyPgUp, 50},
    {"PgUpNearTheTop", 10, 100, kKeyPgUp, 0},
    {"PgDn", 10, 100, kKeyPgDn, 35},
    {"PgDnNearTheEnd", 60, 100, kKeyPgDn, 75},
    {"Home", 60, 100, kKeyHome, 0},
    {"End", 3, 100, kKeyEnd, 75},
    {"FewerLinesThanAPage", 0, 10, kKeyEnd, 0},
    {"Left", 30, 100, kKeyLeft, 30},
    {"OtherKeyLeaves", 30, 100, kKeyEnter, std::nullopt},
    {"EscLeaves", 30, 100, kKeyEsc, std::nullopt},
};

class ConsoleScrollTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ConsoleScrollTest, MovesWithinTheLinesKept) {
  const ScrollCase& c = GetParam();
  EXPECT_EQ(ConsoleScroll(c.top, c.lines, 25, c.key), c.next);
}

INSTANTIATE_TEST_SUITE_P(Keys, ConsoleScrollTest, ::testing::ValuesIn(kScrollCases),
                         [](const ::testing::TestParamInfo<ScrollCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace kor
