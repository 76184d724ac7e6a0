/*
 * Checks the command line built for each utility and the window that explains a failed launch.
 * Both are driven by tables of cases, with the key or status naming the case that fails. The
 * settings live outside the fixture, so SetUp gives them their defaults before each test, and a
 * test changes just what it needs.
 */
#include "app/launcher.h"

#include <gtest/gtest.h>

#include <string>

#include "app/node_prompt.h"
#include "app/settings.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

class LauncherTest : public test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    // Set after the base class has reset the components, which would otherwise undo it.
    WindowDefaults().shadow = true;
    settings = DefaultSettings();
  }
};

struct LineCase {
  std::uint32_t key;
  std::string line;
};

TEST_F(LauncherTest, CommandLinesCarryTheSwitchesOfTheSettings) {
  // Entry 1 goes with key 14, whose line below ends in -all.
  SetCountedText(settings.utilitySwitches[1], "-all");
  NodeNumber() = 3;
  // Where a utility takes switches but has none set, as with keys 13 and 19, the blank before them
  // stays. Key 24 carries the node number instead.
  const LineCase cases[] = {
      {13, "KORMAIL.EXE -scan "},
      {14, "KORMAIL.EXE -toss -all"},
      {15, "KORNET.EXE -export "},
      {16, "KORNET.EXE -import "},
      {17, "KORFILE.EXE -pack -sort -update"},
      {18, "BASEPAK.EXE -cleanup -linkall"},
      {19, "ROSTPACK.EXE "},
      {21, "KORED.EXE"},
      {22, "PHRASELY.EXE"},
      {23, "KORMENU.EXE"},
      {24, "NODIFY.EXE -n3"},
      {25, "DIRAX.EXE"},
      {29, "KORLINK.EXE"},
      {30, "KOR.EXE -L"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(UtilityCommandLine(c.key), c.line) << c.key;
  // 256 does not fit in a byte, so a number cut to eight bits would show as 0.
  NodeNumber() = 256;
  EXPECT_EQ(UtilityCommandLine(24), "NODIFY.EXE -n256");
}

TEST_F(LauncherTest, ASwitchLengthByteAboveItsCapacityReadsNoFurtherThanTheField) {
  // The length claims 255 characters while the expected line stops after 50, the whole field.
  settings.utilitySwitches[6].length = 255;
  settings.utilitySwitches[6].chars.fill('x');
  EXPECT_EQ(UtilityCommandLine(19), "ROSTPACK.EXE " + std::string(50, 'x'));
}

struct StatusCase {
  std::int16_t status;
  const char* second;
  const char* third;
};

TEST_F(LauncherTest, ErrorWindowExplainsEachStatus) {
  // The sign chooses the wording: positive statuses are DOS errors, negative ones EXECDOS errors.
  // 7 and 199 share the general text for codes without a description.
  const StatusCase cases[] = {
      {2, "DOS error code is : 2", "\"File not found\""},
      {3, "DOS error code is : 3", "\"Path not found\""},
      {5, "DOS error code is : 5", "\"Access denied\""},
      {6, "DOS error code is : 6", "\"Invalid handle\""},
      {7, "DOS error code is : 7", "\"Refer DOS technical manual for description\""},
      {8, "DOS error code is : 8", "\"Not enough memory\""},
      {10, "DOS error code is : 10", "\"Invalid environment\""},
      {11, "DOS error code is : 11", "\"Invalid format\""},
      {18, "DOS error code is : 18", "\"No more files\""},
      {199, "DOS error code is : 199", "\"Refer DOS technical manual for description\""},
      {-2, "EXECDOS error code is : -2", "\"DOS setblock error before EXEC call\""},
      {-3, "EXECDOS error code is : -3", "\"DOS setblock error after EXEC call (critical error)\""},
      {-4, "EXECDOS error code is : -4", "\"Insufficient memory to run DOS command\""},
  };
  // The integer division rounds down: 21 characters start at column 40 - 10 = 30.
  auto centredAt = [](const std::string& text) { return 40 - static_cast<int>(text.size()) / 2; };
  for (const StatusCase& c : cases) {
    // The pattern is drawn afresh for each status, and copied before the window opens, so one bad
    // restore does not spoil the next case.
    test::FillPattern();
    const std::vector<Cell> before(ScreenCells().begin(), ScreenCells().end());
    ShowLaunchError(c.status);
    const std::string first = "Error encountered during call to external program";
    // The text has 49 characters, columns 16 to 64; RowText includes both ends, hence 48.
    EXPECT_EQ(test::RowText(11, centredAt(first), centredAt(first) + 48), first);
    const std::string second = c.second;
    const std::string third = c.third;
    const int col2 = centredAt(second);
    const int col3 = centredAt(third);
    EXPECT_EQ(test::RowText(12, col2, col2 + static_cast<int>(second.size()) - 1), second);
    EXPECT_EQ(test::RowText(13, col3, col3 + static_cast<int>(third.size()) - 1), third);
    // The explanation and the code line share background 7 but differ in foreground, 9 against 0.
    EXPECT_EQ(test::AttrAt(col3, 13), 0x79);
    EXPECT_EQ(test::AttrAt(col2, 12), 0x70);
    EXPECT_EQ(test::RowText(10, 37, 43), " Error ");
    EXPECT_EQ(test::AttrAt(38, 10), 0x7C);
    EXPECT_EQ(test::AttrAt(10, 10), 0x7F);
    // Closed before the comparison, which covers the whole screen and not just the window's place.
    CloseLaunchError();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), ScreenCells().begin())) << c.status;
  }
}

}  // namespace
}  // namespace kor
