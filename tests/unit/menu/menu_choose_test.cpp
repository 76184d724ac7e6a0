#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/key_commands.h"
#include "tests/support/table_bytes.h"
#include "tests/unit/menu/menu_fixture.h"
#include "ui/menu/menu.h"
#include "ui/screen/key_table.h"

namespace kor {
namespace {

using test::kAltQ;
using test::kAltS;
using test::kAltX;
using test::kPullDownFrame;
using test::kTestColours;
using test::Letter;
using test::MoveCase;

using MenuChooseTest = test::MenuTest;

// --- Moves.

class MenuMoveTest : public test::MenuTest, public ::testing::WithParamInterface<MoveCase> {};

// Builds a new tree for each case, since a move leaves its panels open and its highlights changed.
TEST_P(MenuMoveTest, KeysMoveThroughTheMenu) {
  BuildNestedMenu();
  ExpectMove(GetParam());
}

// Each case gives the keys to a start, the path there, the keys under test and the expected path.
// The bar has two entries, so Right and Left from A both reach B, the latter by wrapping. In a
// horizontal pull-down the arrows change roles: Left and Right move inside it, while Up and Down
// move in its vertical parent. Up from a2 therefore reaches a1 and opens its pull-down at b1, but
// Down reaches a3, which has none.
INSTANTIATE_TEST_SUITE_P(
    Nested, MenuMoveTest,
    ::testing::Values(
        MoveCase{"RightUnderTheBarMovesOnTheBar", {kKeyDown}, "A/a1", {kKeyRight}, "B"},
        MoveCase{"LeftUnderTheBarMovesOnTheBar", {kKeyDown}, "A/a1", {kKeyLeft}, "B"},
        MoveCase{
            "DownOnABarEntryWithoutPullDownDoesNothing", {kKeyRight}, "B", {kKeyDown, kKeyUp}, "B"},
        MoveCase{
            "EnterOpensAVerticalPullDownOfAPullDown", {kKeyDown}, "A/a1", {kKeyEnter}, "A/a1/b1"},
        MoveCase{"SidewaysUnderAVerticalParentDoesNothing",
                 {kKeyDown, kKeyEnter},
                 "A/a1/b1",
                 {kKeyRight, kKeyLeft},
                 "A/a1/b1"},
        MoveCase{"EscClosesOneLevel", {kKeyDown, kKeyEnter}, "A/a1/b1", {kKeyEsc}, "A/a1"},
        MoveCase{"LeftInAHorizontalPullDownWraps",
                 {kKeyDown, kKeyDown, kKeyEnter},
                 "A/a2/x",
                 {kKeyLeft},
                 "A/a2/y"},
        MoveCase{"UpInAHorizontalPullDownMovesBackInItsParentAndOpens",
                 {kKeyDown, kKeyDown, kKeyEnter},
                 "A/a2/x",
                 {kKeyUp},
                 "A/a1/b1"},
        MoveCase{"DownInAHorizontalPullDownMovesOnInItsParent",
                 {kKeyDown, kKeyDown, kKeyEnter},
                 "A/a2/x",
                 {kKeyDown},
                 "A/a3"}));

TEST_F(MenuChooseTest, TheKeyTableBindsTheMenuCommands) {
  const std::vector<std::pair<Key, MenuCmd>> bindings = {
      {kKeyUp, MenuCmd::Up},         {kKeyDown, MenuCmd::Down},    {kKeyLeft, MenuCmd::Left},
      {kKeyRight, MenuCmd::Right},   {kKeyEsc, MenuCmd::Escape},   {kMouseRight, MenuCmd::Escape},
      {kKeyEnter, MenuCmd::Select},  {kKeyF1, MenuCmd::Help},      {kMouseLeftRight, MenuCmd::Help},
      {kKeyHome, MenuCmd::Home},     {kKeyEnd, MenuCmd::End},      {kMouseLeft, MenuCmd::Click},
      {kAltQ, MenuCmd::Quit},        {kAltX, MenuCmd::Quit},       {kAltS, MenuCmd::Shell},
      {kMouseMiddle, MenuCmd::None}, {Letter('a'), MenuCmd::Char},
  };
  for (const auto& [key, command] : bindings) {
    Key last = 0;
    EXPECT_EQ(ReadTableCommand<MenuCmd>(
                  MenuKeyTable(), [key = key] { return key; }, last),
              command)
        << key;
  }
  // 59 bytes used: 31 bytes stay free for bindings added at run time.
  EXPECT_EQ(MenuKeyTable()[57], CommandByte(MenuCmd::Shell));
  for (std::size_t i = 58; i < kMenuKeyTableSize; ++i) EXPECT_EQ(MenuKeyTable()[i], 0) << i;
}

TEST_F(MenuChooseTest, TheHelpHookGetsTheMenuAndTheLowWordOfTheKey) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, PanelLayout::Vertical, kPullDownFrame, kTestColours, "");
  MenuAddEntry("one", 1, 1, 0x12345, "");
  MenuEndPanel();
  std::vector<std::tuple<int, MenuTree*, int>> calls;
  MenuHelpHook() = [&](std::uint8_t component, MenuTree& tree, std::uint16_t key) {
    calls.emplace_back(component, &tree, key);
  };
  Script({kKeyF1, kMouseLeftRight, kAltQ});
  Choose();
  EXPECT_EQ(calls, (std::vector<std::tuple<int, MenuTree*, int>>{{3, menu.get(), 0x2345},
                                                                 {3, menu.get(), 0x2345}}));
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
}

// --- Pull-downs opened as soon as the highlight reaches them.

class MenuKeepOpenTest : public test::MenuTest {
 protected:
  // " A " opens a1 a2, " B " has no pull-down, " C " opens c1.
  void BuildGappedBar() {
    // Each pull-down is added right after the bar entry that opens it, because a new panel
    // attaches to the current entry. Adding " B " before A's pull-down would hang that panel on B.
    menu = MenuCreate({}, nullptr);
    MenuAddPanel(1, 1, 25, PanelLayout::Horizontal, kNoFrameChars, kTestColours, "");
    MenuAddEntry(" A ", 1, 2, 1, "");
    MenuAddPanel(1, 2, 25, PanelLayout::Vertical, kPullDownFrame, kTestColours, "");
    MenuAddEntry("a1", 1, 1, 11, "");
    MenuAddEntry("a2", 2, 1, 12, "");
    MenuEndPanel();
    MenuAddEntry(" B ", 5, 2, 2, "");
    MenuAddEntry(" C ", 9, 2, 3, "");
    MenuAddPanel(9, 2, 25, PanelLayout::Vertical, kPullDownFrame, kTestColours, "");
    MenuAddEntry("c1", 1, 1, 31, "");
    MenuEndPanel();
    MenuEndPanel();
    // Puts the finished tree into its starting state, which the first choice needs.
    MenuReset(menu.get());
  }

  // Queues the keys, lets Alt-Q end the choice and shows the menu again, so a second call goes on
  // from the state the first one left.
  std::string PathAfter(std::initializer_list<Key> keys) {
    Script(keys);
    Script({kAltQ});
    ChooseAndShow();
    return Path();
  }
};

// Down opens A, and Right moves to B, which has nothing to open. The wish to open is kept in
// openPending and is met when the next Right reaches C, here in a separate choice.
TEST_F(MenuKeepOpenTest, ThePullDownAfterAGapOpensWhenKeptOpen) {
  MenuKeepOpen() = true;
  BuildGappedBar();
  EXPECT_EQ(PathAfter({kKeyDown, kKeyRight}), "B");
  EXPECT_TRUE(menu->openPending);
  EXPECT_EQ(PathAfter({kKeyRight}), "C/c1");  // pending across choices too
  EXPECT_FALSE(menu->openPending);
}

// The first path goes through B, so Home arrives at A with an open pending and lands on a1 instead
// of stopping on the bar.
TEST_F(MenuKeepOpenTest, HomeAndEndOpenAPendingPullDown) {
  MenuKeepOpen() = true;
  BuildGappedBar();
  EXPECT_EQ(PathAfter({kKeyDown, kKeyRight, kKeyHome}), "A/a1");
  EXPECT_EQ(PathAfter({kKeyLeft, kKeyEnd}), "C/c1");
}

// The counterpart of the gap test: the same keys leave no pending open at B, so reaching C only
// highlights it.
TEST_F(MenuKeepOpenTest, WithoutKeepOpenTheBarStaysClosed) {
  BuildGappedBar();
  EXPECT_EQ(PathAfter({kKeyDown, kKeyRight}), "B");
  EXPECT_FALSE(menu->openPending);
  EXPECT_EQ(PathAfter({kKeyRight}), "C");
}

// Three ways through the flag. With B current and the bar active, clicking C at column 10 opens it
// and keeps the flag. With C's pull-down active, the bar is its parent, and a click on A at column
// 2 opens A and clears the flag. The last choice sets the flag again and shows that Esc clears it
// while closing back to C.
TEST_F(MenuKeepOpenTest, ClickingAParentsEntryOrEscClearsThePendingOpen) {
  MenuKeepOpen() = true;
  BuildGappedBar();
  Script({kKeyDown, kKeyRight});
  ScriptClick(10, 1);
  Script({kAltQ});
  ChooseAndShow();
  EXPECT_EQ(Path(), "C/c1");
  EXPECT_TRUE(menu->openPending);  // a click in the active panel leaves it
  ScriptClick(2, 1);
  Script({kAltQ});
  ChooseAndShow();
  EXPECT_EQ(Path(), "A/a1");
  EXPECT_FALSE(menu->openPending);
  Script({kKeyRight});
  ScriptClick(10, 1);
  Script({kKeyEsc, kAltQ});
  ChooseAndShow();
  EXPECT_EQ(Path(), "C");
  EXPECT_FALSE(menu->openPending);
}

// The click on C leaves the flag set although C's pull-down is open. Right must then close that
// panel, wrap to A and open there; honouring both the move and the flag separately would open a
// panel twice.
TEST_F(MenuKeepOpenTest, APendingOpenMetWhileClosingAndMovingOpensOnce) {
  MenuKeepOpen() = true;
  BuildGappedBar();
  Script({kKeyDown, kKeyRight});
  ScriptClick(10, 1);
  Script({kKeyRight, kAltQ});
  Choose();
  EXPECT_EQ(Path(), "A/a1");
  EXPECT_FALSE(menu->openPending);
}

// With three levels open, V2 is active and V1 is its parent. The bar lies below both, so a click
// on it is ignored and the path stays as it was.
TEST_F(MenuChooseTest, PanelsBelowTheParentAreNotHitByAClick) {
  BuildNestedMenu();
  Script({kKeyDown, kKeyEnter});
  ScriptClick(6, 1);  // " B " on the bar, two levels down
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Path(), "A/a1/b1");
}

// Asked for, a click on no entry of the active panel or its parent closes the active panel
// as Esc does; with no pull-down open it does nothing, so it never ends the choice.
TEST_F(MenuChooseTest, AClickAsideClosesThePullDownWhereAsked) {
  MenuClickAsideCloses() = true;
  BuildNestedMenu();
  Script({kKeyDown, kKeyEnter});
  ScriptClick(6, 1);  // " B " on the bar, two levels down
  Script({kAltQ});
  ChooseAndShow();
  EXPECT_EQ(Path(), "A/a1");
  ScriptClick(79, 24);
  ScriptClick(79, 24);
  ScriptClick(79, 24);
  Script({kAltQ});
  ChooseAndShow();
  EXPECT_EQ(Path(), "A");
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
}

}  // namespace
}  // namespace kor

namespace kor::test {
namespace {

// What each key does in a menu.
class MenuKeysTest : public ::testing::TestWithParam<KeyCommandCase> {};

TEST_P(MenuKeysTest, ReadAsTheirCommand) {
  MenuInit();
  EXPECT_TRUE(KeysGiveCommand(MenuKeyTable(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    ::testing::Values(KeyCommandCase{"Up", {kKeyUp}, MenuCmd::Up},
                      KeyCommandCase{"Down", {kKeyDown}, MenuCmd::Down},
                      KeyCommandCase{"Left", {kKeyLeft}, MenuCmd::Left},
                      KeyCommandCase{"Right", {kKeyRight}, MenuCmd::Right},
                      KeyCommandCase{"Esc", {kKeyEsc}, MenuCmd::Escape},
                      KeyCommandCase{"RightButton", {kMouseRight}, MenuCmd::Escape},
                      KeyCommandCase{"Enter", {kKeyEnter}, MenuCmd::Select},
                      KeyCommandCase{"F1", {kKeyF1}, MenuCmd::Help},
                      KeyCommandCase{"BothButtons", {kMouseLeftRight}, MenuCmd::Help},
                      KeyCommandCase{"Home", {kKeyHome}, MenuCmd::Home},
                      KeyCommandCase{"End", {kKeyEnd}, MenuCmd::End},
                      KeyCommandCase{"LeftButton", {kMouseLeft}, MenuCmd::Click},
                      KeyCommandCase{"AltQ", {AltLetterKey('Q')}, MenuCmd::Quit},
                      KeyCommandCase{"AltX", {AltLetterKey('X')}, MenuCmd::Quit},
                      KeyCommandCase{"AltS", {AltLetterKey('S')}, MenuCmd::Shell},
                      KeyCommandCase{"Letter", {Letter('m')}, MenuCmd::Char},
                      KeyCommandCase{"UnboundExtended", {kKeyPgDn}, MenuCmd::None},
                      KeyCommandCase{"UnboundControl", {CtrlKey('B')}, MenuCmd::None}),
    CaseName());

// The table the bindings build, byte for byte as it was written by hand before.
TEST(MenuKeyTableTest, DefaultBindingsGiveTheTableBytes) {
  MenuInit();
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      0x03, 0x00, 0x48, CommandByte(MenuCmd::Up),
      0x03, 0x00, 0x50, CommandByte(MenuCmd::Down),
      0x03, 0x00, 0x4B, CommandByte(MenuCmd::Left),
      0x03, 0x00, 0x4D, CommandByte(MenuCmd::Right),
      0x02, 0x1B, CommandByte(MenuCmd::Escape),
      0x03, 0x00, 0xEE, CommandByte(MenuCmd::Escape),
      0x02, 0x0D, CommandByte(MenuCmd::Select),
      0x03, 0x00, 0x3B, CommandByte(MenuCmd::Help),
      0x03, 0x00, 0xED, CommandByte(MenuCmd::Help),
      0x03, 0x00, 0x47, CommandByte(MenuCmd::Home),
      0x03, 0x00, 0x4F, CommandByte(MenuCmd::End),
      0x03, 0x00, 0xEF, CommandByte(MenuCmd::Click),
      0x03, 0x00, 0x10, CommandByte(MenuCmd::Quit),
      0x03, 0x00, 0x2D, CommandByte(MenuCmd::Quit),
      0x03, 0x00, 0x1F, CommandByte(MenuCmd::Shell),
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(MenuKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test
