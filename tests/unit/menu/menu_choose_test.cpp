#include <gtest/gtest.h>

#include <bitset>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/table_bytes.h"
#include "tests/support/screen_text.h"
#include "tests/unit/menu/menu_fixture.h"
#include "ui/menu/menu.h"
#include "ui/screen/key_table.h"

namespace kor {
namespace {

using test::kAltQ;
using test::kAltS;
using test::kAltX;
using test::kAppColours;
using test::kPullDownFrame;
using test::Letter;
using test::Snapshot;

using MenuChooseTest = test::MenuTest;

// --- Moves: from the state the setup keys reach, the keys lead to the expected open panels
// and highlights; neither ends the choice.

enum class Tree { App, Nested };

struct MoveCase {
  const char* name;
  Tree tree;
  std::vector<Key> setup;
  const char* start;
  std::vector<Key> keys;
  const char* expected;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuMoveTest : public test::MenuTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MenuMoveTest, KeysMoveThroughTheMenu) {
  const MoveCase& c = GetParam();
  if (c.tree == Tree::App) {
    BuildAppMenu();
  } else {
    BuildNestedMenu();
  }
  Script(c.setup);
  Script({kAltQ});
  ChooseAndShow();
  ASSERT_EQ(Path(), c.start);
  Script(c.keys);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(MenuLastCommand(), MenuCmdQuit);
  EXPECT_EQ(Path(), c.expected);
}

constexpr Key kF2 = FunctionKey(2);
constexpr Key kCtrlA = 0x01;

INSTANTIATE_TEST_SUITE_P(
    App, MenuMoveTest,
    ::testing::Values(
        MoveCase{"RightOnTheBar", Tree::App, {}, "File", {kKeyRight}, "KorUtils"},
        MoveCase{"RightOnTheLastBarEntryWraps",
                 Tree::App,
                 {kKeyRight, kKeyRight},
                 "Mail",
                 {kKeyRight},
                 "File"},
        MoveCase{"LeftOnTheFirstBarEntryWraps", Tree::App, {}, "File", {kKeyLeft}, "Mail"},
        MoveCase{
            "DownOnABarEntryOpensItsPullDown", Tree::App, {}, "File", {kKeyDown}, "File/Setup"},
        MoveCase{"EnterOnABarEntryOpensItsPullDown",
                 Tree::App,
                 {kKeyRight},
                 "KorUtils",
                 {kKeyEnter},
                 "KorUtils/Nodify"},
        MoveCase{"UpOnABarEntryOpensItsPullDown", Tree::App, {}, "File", {kKeyUp}, "File/Setup"},
        MoveCase{"DownInAPullDown", Tree::App, {kKeyDown}, "File/Setup", {kKeyDown}, "File/About"},
        MoveCase{"UpOnTheFirstPullDownEntryWraps",
                 Tree::App,
                 {kKeyDown},
                 "File/Setup",
                 {kKeyUp},
                 "File/Exit  Alt-Q"},
        MoveCase{"DownOnTheLastPullDownEntryWraps",
                 Tree::App,
                 {kKeyDown, kKeyUp},
                 "File/Exit  Alt-Q",
                 {kKeyDown},
                 "File/Setup"},
        MoveCase{"RightClosesThePullDownAndOpensTheNext",
                 Tree::App,
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyRight},
                 "KorUtils/Nodify"},
        MoveCase{"LeftFromTheFirstPullDownWrapsToTheLast",
                 Tree::App,
                 {kKeyDown},
                 "File/Setup",
                 {kKeyLeft},
                 "Mail/KorMail  -scan"},
        MoveCase{"RightFromTheLastPullDownWrapsToTheFirst",
                 Tree::App,
                 {kKeyLeft, kKeyDown},
                 "Mail/KorMail  -scan",
                 {kKeyRight},
                 "File/Setup"},
        MoveCase{"PullDownsKeepTheirHighlight",
                 Tree::App,
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyRight, kKeyLeft},
                 "File/About"},
        MoveCase{"HomeInAPullDown",
                 Tree::App,
                 {kKeyDown, kKeyDown, kKeyDown},
                 "File/Shell Alt-S",
                 {kKeyHome},
                 "File/Setup"},
        MoveCase{
            "EndInAPullDown", Tree::App, {kKeyDown}, "File/Setup", {kKeyEnd}, "File/Exit  Alt-Q"},
        MoveCase{"EndOnTheBar", Tree::App, {kKeyRight}, "KorUtils", {kKeyEnd}, "Mail"},
        MoveCase{"HomeOnTheBar", Tree::App, {kKeyLeft}, "Mail", {kKeyHome}, "File"},
        MoveCase{"EscInAPullDownLeavesTheBarOnTheSameEntry",
                 Tree::App,
                 {kKeyRight, kKeyDown, kKeyDown},
                 "KorUtils/KorEd",
                 {kKeyEsc},
                 "KorUtils"},
        MoveCase{
            "TheRightButtonActsAsEsc", Tree::App, {kKeyDown}, "File/Setup", {kMouseRight}, "File"},
        MoveCase{"APullDownReopensAsItWasLeft",
                 Tree::App,
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyEsc, kKeyDown},
                 "File/About"},
        MoveCase{"F1WithoutAHelpHookChangesNothing",
                 Tree::App,
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyF1},
                 "File/About"},
        MoveCase{"UnboundKeysChangeNothing",
                 Tree::App,
                 {kKeyDown},
                 "File/Setup",
                 {kF2, kCtrlA, kKeyPgDn},
                 "File/Setup"},
        MoveCase{"AHotLetterOnTheBarOpensItsPullDown",
                 Tree::App,
                 {},
                 "File",
                 {Letter('m')},
                 "Mail/KorMail  -scan"},
        MoveCase{"HotLettersIgnoreCase", Tree::App, {}, "File", {Letter('K')}, "KorUtils/Nodify"},
        MoveCase{"ALetterNoEntryCarriesChangesNothing",
                 Tree::App,
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {Letter('z')},
                 "File/About"},
        MoveCase{"OnlyTheActivePanelsHotLettersCount",
                 Tree::App,
                 {kKeyDown},
                 "File/Setup",
                 {Letter('m')},
                 "File/Setup"}));

INSTANTIATE_TEST_SUITE_P(
    Nested, MenuMoveTest,
    ::testing::Values(
        MoveCase{
            "RightUnderTheBarMovesOnTheBar", Tree::Nested, {kKeyDown}, "A/a1", {kKeyRight}, "B"},
        MoveCase{"LeftUnderTheBarMovesOnTheBar", Tree::Nested, {kKeyDown}, "A/a1", {kKeyLeft}, "B"},
        MoveCase{"DownOnABarEntryWithoutPullDownDoesNothing",
                 Tree::Nested,
                 {kKeyRight},
                 "B",
                 {kKeyDown, kKeyUp},
                 "B"},
        MoveCase{"EnterOpensAVerticalPullDownOfAPullDown",
                 Tree::Nested,
                 {kKeyDown},
                 "A/a1",
                 {kKeyEnter},
                 "A/a1/b1"},
        MoveCase{"SidewaysUnderAVerticalParentDoesNothing",
                 Tree::Nested,
                 {kKeyDown, kKeyEnter},
                 "A/a1/b1",
                 {kKeyRight, kKeyLeft},
                 "A/a1/b1"},
        MoveCase{
            "EscClosesOneLevel", Tree::Nested, {kKeyDown, kKeyEnter}, "A/a1/b1", {kKeyEsc}, "A/a1"},
        MoveCase{"LeftInAHorizontalPullDownWraps",
                 Tree::Nested,
                 {kKeyDown, kKeyDown, kKeyEnter},
                 "A/a2/x",
                 {kKeyLeft},
                 "A/a2/y"},
        MoveCase{"UpInAHorizontalPullDownMovesBackInItsParentAndOpens",
                 Tree::Nested,
                 {kKeyDown, kKeyDown, kKeyEnter},
                 "A/a2/x",
                 {kKeyUp},
                 "A/a1/b1"},
        MoveCase{"DownInAHorizontalPullDownMovesOnInItsParent",
                 Tree::Nested,
                 {kKeyDown, kKeyDown, kKeyEnter},
                 "A/a2/x",
                 {kKeyDown},
                 "A/a3"}));

// --- Endings: the key that ends the choice, the key returned, the command and lastChar.

struct EndCase {
  const char* name;
  std::vector<Key> keys;  // the last one ends the choice
  std::uint32_t key;
  std::uint8_t command;
  std::uint8_t lastChar;
  const char* path;
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuEndTest : public test::MenuTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(MenuEndTest, TheChoiceEndsWithTheKeyAndCommand) {
  const EndCase& c = GetParam();
  BuildAppMenu();
  Script(c.keys);
  EXPECT_EQ(Choose(), c.key);
  EXPECT_EQ(MenuLastCommand(), c.command);
  EXPECT_EQ(lastChar, c.lastChar);
  EXPECT_EQ(Path(), c.path);
  EXPECT_TRUE(menu->shown);
}

INSTANTIATE_TEST_SUITE_P(
    App, MenuEndTest,
    ::testing::Values(
        EndCase{"EscOnTheBar", {kKeyRight, kKeyEsc}, 51, MenuCmdEscape, 0x1B, "KorUtils"},
        EndCase{"RightButtonOnTheBar", {kMouseRight}, 50, MenuCmdEscape, 0xEE, "File"},
        EndCase{"EnterOnAPullDownEntry",
                {kKeyDown, kKeyDown, kKeyEnter},
                20,
                MenuCmdSelect,
                13,
                "File/About"},
        EndCase{
            "AltSInAPullDown", {kKeyDown, kKeyDown, kAltS}, 20, MenuCmdShell, 0x9F, "File/About"},
        EndCase{"AltQInAPullDown",
                {kKeyLeft, kKeyDown, kKeyDown, kAltQ},
                14,
                MenuCmdQuit,
                0x90,
                "Mail/KorMail  -toss"},
        EndCase{"AltXOnTheBar", {kKeyRight, kAltX}, 51, MenuCmdQuit, 0xAD, "KorUtils"},
        EndCase{"HotLetterPChoosesSetup",
                {kKeyDown, kKeyDown, Letter('p')},
                33,
                MenuCmdSelect,
                13,
                "File/Setup"},
        EndCase{"HotLetterUpperCase", {kKeyDown, Letter('P')}, 33, MenuCmdSelect, 13, "File/Setup"},
        EndCase{"HotLetterOChoosesKorFile",
                {kKeyRight, kKeyDown, Letter('o')},
                17,
                MenuCmdSelect,
                13,
                "KorUtils/KorFile"},
        EndCase{"HotLetterGChoosesLogon",
                {kKeyRight, kKeyDown, Letter('g')},
                30,
                MenuCmdSelect,
                13,
                "KorUtils/Logon"},
        EndCase{"BarHotLetterThenPullDownHotLetter",
                {Letter('m'), Letter('s')},
                13,
                MenuCmdSelect,
                13,
                "Mail/KorMail  -scan"}));

TEST_F(MenuChooseTest, ALetterLeavesSelectAndEnterUntilTheNextKey) {
  BuildAppMenu();
  Script({kKeyDown, Letter('z'), Letter('m'), kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[2].lastCommand, MenuCmdSelect);  // after z, which nothing carries
  EXPECT_EQ(reads[2].lastChar, 13);
  EXPECT_EQ(reads[3].lastCommand, MenuCmdSelect);
  EXPECT_EQ(reads[3].lastChar, 13);
  EXPECT_EQ(reads[2].screen, reads[1].screen);
  EXPECT_EQ(MenuLastCommand(), MenuCmdQuit);
}

TEST_F(MenuChooseTest, TheMenuCarriesOnWhereTheLastChoiceStopped) {
  BuildAppMenu();
  Script({kKeyLeft, kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_EQ(ChooseAndShow(), 14u);
  Script({kKeyDown, kKeyEnter});
  EXPECT_EQ(ChooseAndShow(), 15u);
  EXPECT_EQ(Path(), "Mail/KorNet -export");
}

TEST_F(MenuChooseTest, ASelectCharacterEndsTheChoiceBeforeItsHotLetter) {
  std::bitset<256> selectChars;
  selectChars.set('p');
  selectChars.set(0x3B | 0x80);  // F1
  BuildAppMenu(selectChars);
  Script({kKeyDown, kKeyDown, Letter('p')});
  EXPECT_EQ(Choose(), 20u);  // About, not Setup
  EXPECT_EQ(MenuLastCommand(), MenuCmdChar);
  EXPECT_EQ(lastChar, 'p');
  Script({kKeyF1});
  EXPECT_EQ(ChooseAndShow(), 20u);
  EXPECT_EQ(MenuLastCommand(), MenuCmdChar);
  EXPECT_EQ(lastChar, 0xBB);
}

class MenuExtraCommandTest : public test::MenuTest,
                             public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(MenuExtraCommandTest, AnExtraCommandEndsTheChoiceWithTheCurrentEntry) {
  BuildAppMenu();
  ASSERT_TRUE(AddCommand(MenuKeyTable(), kMenuKeyTableSize - 1, GetParam(), 1, kF2, 0));
  Script({kKeyRight, kKeyDown, kKeyDown, kF2});
  EXPECT_EQ(Choose(), 21u);
  EXPECT_EQ(MenuLastCommand(), GetParam());
  EXPECT_EQ(lastChar, 0x3C | 0x80);
}

INSTANTIATE_TEST_SUITE_P(Commands, MenuExtraCommandTest,
                         ::testing::Values(std::uint8_t{4}, std::uint8_t{5}, std::uint8_t{16},
                                           std::uint8_t{255}));

TEST_F(MenuChooseTest, TheKeyTableBindsTheMenuCommands) {
  const std::vector<std::pair<Key, std::uint8_t>> bindings = {
      {kKeyUp, MenuCmdUp},         {kKeyDown, MenuCmdDown},    {kKeyLeft, MenuCmdLeft},
      {kKeyRight, MenuCmdRight},   {kKeyEsc, MenuCmdEscape},   {kMouseRight, MenuCmdEscape},
      {kKeyEnter, MenuCmdSelect},  {kKeyF1, MenuCmdHelp},      {kMouseLeftRight, MenuCmdHelp},
      {kKeyHome, MenuCmdHome},     {kKeyEnd, MenuCmdEnd},      {kMouseLeft, MenuCmdClick},
      {kAltQ, MenuCmdQuit},        {kAltX, MenuCmdQuit},       {kAltS, MenuCmdShell},
      {kMouseMiddle, MenuCmdNone}, {Letter('a'), MenuCmdChar},
  };
  for (const auto& [key, command] : bindings) {
    Key last = 0;
    EXPECT_EQ(ReadCommand(
                  MenuKeyTable(), [key = key] { return key; }, last),
              command)
        << key;
  }
  // 59 bytes used: 31 bytes stay free for bindings added at run time.
  EXPECT_EQ(MenuKeyTable()[57], MenuCmdShell);
  for (std::size_t i = 58; i < kMenuKeyTableSize; ++i) EXPECT_EQ(MenuKeyTable()[i], 0) << i;
}

TEST_F(MenuChooseTest, TheHelpHookGetsTheMenuAndTheLowWordOfTheKey) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, PanelLayout::Vertical, kPullDownFrame, kAppColours, "");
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
  EXPECT_EQ(MenuLastCommand(), MenuCmdQuit);
}

TEST_F(MenuChooseTest, TheEntryHookHearsOfEveryNewHighlight) {
  BuildAppMenu();
  std::vector<std::uint32_t> keys;
  MenuEntryHook() = [&](std::uint32_t key) { keys.push_back(key); };
  Script({kKeyDown, kKeyDown, kKeyEsc, kKeyRight, kAltQ});
  ChooseAndShow();
  Script({kAltQ});
  Choose();
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{50, 33, 20, 50, 51, 51, 51}));
}

TEST_F(MenuChooseTest, TheCursorIsHiddenDuringAChoiceAndRestoredAfter) {
  BuildAppMenu();
  CursorMove(7, 9);
  CursorSetShape(CursorShape::HalfBlock);
  const CursorState before = CursorSave();
  Script({kKeyDown, kAltQ});
  Choose();
  EXPECT_EQ(reads[0].cursor.shape, CursorShape::Hidden);
  EXPECT_EQ(CursorSave(), before);
  MenuHideCursor() = false;
  MenuShow(menu.get());
  EXPECT_EQ(CursorSave(), before);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(reads[2].cursor.shape, CursorShape::HalfBlock);
}

TEST_F(MenuChooseTest, TheCursorSitsOnTheHighlightedEntry) {
  BuildAppMenu();
  Script({kKeyRight, kKeyDown, kKeyDown, kKeyEsc, kAltQ});
  Choose();
  const std::vector<std::pair<int, int>> expected = {{2, 2}, {9, 2}, {10, 4}, {10, 5}, {9, 2}};
  ASSERT_EQ(reads.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(reads[i].cursor.col, expected[i].first) << i;
    EXPECT_EQ(reads[i].cursor.row, expected[i].second) << i;
  }
}

TEST_F(MenuChooseTest, WithTheMouseEnabledThePointerShowsAndChordsDuringAChoice) {
  Mouse().installed = true;
  MenuMouseEnabled() = true;
  BuildAppMenu();
  Script({kAltQ});
  Choose();
  EXPECT_TRUE(reads[0].mouse.visible);
  EXPECT_TRUE(reads[0].mouse.chord);
  EXPECT_FALSE(Mouse().visible);
  EXPECT_FALSE(Mouse().chord);
}

// --- Pull-downs opened as soon as the highlight reaches them.

class MenuKeepOpenTest : public test::MenuTest {
 protected:
  // " A " opens a1 a2, " B " has no pull-down, " C " opens c1.
  void BuildGappedBar() {
    menu = MenuCreate({}, nullptr);
    MenuAddPanel(1, 1, 25, PanelLayout::Horizontal, kNoFrameChars, kAppColours, "");
    MenuAddEntry(" A ", 1, 2, 1, "");
    MenuAddPanel(1, 2, 25, PanelLayout::Vertical, kPullDownFrame, kAppColours, "");
    MenuAddEntry("a1", 1, 1, 11, "");
    MenuAddEntry("a2", 2, 1, 12, "");
    MenuEndPanel();
    MenuAddEntry(" B ", 5, 2, 2, "");
    MenuAddEntry(" C ", 9, 2, 3, "");
    MenuAddPanel(9, 2, 25, PanelLayout::Vertical, kPullDownFrame, kAppColours, "");
    MenuAddEntry("c1", 1, 1, 31, "");
    MenuEndPanel();
    MenuEndPanel();
    MenuReset(menu.get());
  }

  std::string PathAfter(std::initializer_list<Key> keys) {
    Script(keys);
    Script({kAltQ});
    ChooseAndShow();
    return Path();
  }
};

TEST_F(MenuKeepOpenTest, ThePullDownAfterAGapOpensWhenKeptOpen) {
  MenuKeepOpen() = true;
  BuildGappedBar();
  EXPECT_EQ(PathAfter({kKeyDown, kKeyRight}), "B");
  EXPECT_TRUE(menu->openPending);
  EXPECT_EQ(PathAfter({kKeyRight}), "C/c1");  // pending across choices too
  EXPECT_FALSE(menu->openPending);
}

TEST_F(MenuKeepOpenTest, HomeAndEndOpenAPendingPullDown) {
  MenuKeepOpen() = true;
  BuildGappedBar();
  EXPECT_EQ(PathAfter({kKeyDown, kKeyRight, kKeyHome}), "A/a1");
  EXPECT_EQ(PathAfter({kKeyLeft, kKeyEnd}), "C/c1");
}

TEST_F(MenuKeepOpenTest, WithoutKeepOpenTheBarStaysClosed) {
  BuildGappedBar();
  EXPECT_EQ(PathAfter({kKeyDown, kKeyRight}), "B");
  EXPECT_FALSE(menu->openPending);
  EXPECT_EQ(PathAfter({kKeyRight}), "C");
}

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

// --- Clicks.

struct ClickCase {
  const char* name;
  bool clickSelects;
  std::vector<Key> setup;
  std::vector<std::pair<int, int>> clicks;  // col, row
  const char* path;
  std::uint32_t key;       // 0: the choice goes on (ended with Alt-Q)
  bool unselectableSetup;  // About cannot be chosen
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuClickTest : public test::MenuTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MenuClickTest, AClickHitsTheEntryUnderTheEvent) {
  const ClickCase& c = GetParam();
  MenuClickSelects() = c.clickSelects;
  BuildAppMenu();
  if (c.unselectableSetup) PullDown(0).first->next->selectable = false;
  Script(c.setup);
  for (const auto& [col, row] : c.clicks) ScriptClick(col, row);
  if (c.key == 0) Script({kAltQ});
  const std::uint32_t key = Choose();
  EXPECT_EQ(key, c.key == 0 ? menu->active->current->key : c.key);
  EXPECT_EQ(MenuLastCommand(), c.key == 0 ? MenuCmdQuit : MenuCmdSelect);
  if (c.key != 0) {
    EXPECT_EQ(lastChar, 13);
  }
  EXPECT_EQ(Path(), c.path);
}

INSTANTIATE_TEST_SUITE_P(
    App, MenuClickTest,
    ::testing::Values(
        ClickCase{
            "OnAPullDownEntryChoosesIt", true, {kKeyDown}, {{5, 6}}, "File/Shell Alt-S", 28, false},
        ClickCase{
            "OnTheLastCellOfTheHighlightBar", true, {kKeyDown}, {{15, 5}}, "File/About", 20, false},
        ClickCase{"OnTheFrameMisses", true, {kKeyDown}, {{16, 5}, {2, 5}}, "File/Setup", 0, false},
        ClickCase{
            "OnTheCurrentEntryChoosesIt", true, {kKeyDown}, {{9, 4}}, "File/Setup", 33, false},
        ClickCase{"FirstClickOnlyHighlightsWhenClicksDoNotSelect",
                  false,
                  {kKeyDown},
                  {{5, 6}},
                  "File/Shell Alt-S",
                  0,
                  false},
        ClickCase{"SecondClickChoosesWhenClicksDoNotSelect",
                  false,
                  {kKeyDown},
                  {{5, 6}, {5, 6}},
                  "File/Shell Alt-S",
                  28,
                  false},
        ClickCase{
            "OnAnUnselectableEntryDoesNothing", true, {kKeyDown}, {{5, 5}}, "File/Setup", 0, true},
        ClickCase{"OnTheParentsEntryOpensItsPullDown",
                  true,
                  {kKeyDown},
                  {{22, 2}},
                  "Mail/KorMail  -scan",
                  0,
                  false},
        ClickCase{"OnTheParentsEntryOnlyHighlightsWhenClicksDoNotSelect",
                  false,
                  {kKeyDown},
                  {{22, 2}},
                  "Mail",
                  0,
                  false},
        ClickCase{"OnTheEntryWhosePullDownIsOpenDoesNothing",
                  true,
                  {kKeyDown},
                  {{3, 2}},
                  "File/Setup",
                  0,
                  false},
        ClickCase{"OnTheBarOpensThePullDown", true, {}, {{12, 2}}, "KorUtils/Nodify", 0, false},
        ClickCase{
            "BetweenBarEntriesMisses", true, {}, {{8, 2}, {19, 2}, {40, 2}}, "File", 0, false},
        ClickCase{
            "ElsewhereMisses", true, {kKeyDown}, {{60, 20}, {30, 4}}, "File/Setup", 0, false}));

TEST_F(MenuChooseTest, AClickOnTheEntryOfTheOpenPullDownLeavesItAlone) {
  BuildAppMenu();
  std::vector<std::uint32_t> keys;
  MenuEntryHook() = [&](std::uint32_t key) { keys.push_back(key); };
  Script({kKeyDown, kKeyDown});
  ScriptClick(3, 2);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Path(), "File/About");
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{50, 33, 20}));
}

TEST_F(MenuChooseTest, PanelsBelowTheParentAreNotHitByAClick) {
  BuildNestedMenu();
  Script({kKeyDown, kKeyEnter});
  ScriptClick(6, 1);  // " B " on the bar, two levels down
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Path(), "A/a1/b1");
}

TEST_F(MenuChooseTest, AClickThatOnlyMovesLeavesTheButtonInLastChar) {
  MenuClickSelects() = false;
  BuildAppMenu();
  Script({kKeyDown});
  ScriptClick(5, 6);
  Script({kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[2].lastCommand, MenuCmdClick);
  EXPECT_EQ(reads[2].lastChar, 0xEF);
}

// --- A menu whose memory ran out tells its caller to quit instead of doing nothing forever.

TEST_F(MenuChooseTest, AMenuWhoseBuildingFailedQuitsAtOnce) {
  MenuLimitAllocations(20);
  BuildAppMenu();
  ASSERT_TRUE(MenuError());
  ASSERT_NE(menu, nullptr);
  MenuShow(menu.get());
  EXPECT_EQ(Choose(), 0u);
  EXPECT_EQ(MenuLastCommand(), MenuCmdQuit);
  EXPECT_EQ(lastChar, 0);
  EXPECT_TRUE(reads.empty());
}

TEST_F(MenuChooseTest, ARunOutOfMemoryInsideTheLoopEndsItAtTheNextTurn) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  MenuLimitAllocations(3);  // enough to open the bar, not the pull-down
  Script({kKeyRight, kKeyDown});
  EXPECT_EQ(Choose(), 0u);
  EXPECT_TRUE(MenuError());
  EXPECT_EQ(MenuLastCommand(), MenuCmdQuit);
  EXPECT_EQ(lastChar, 0);
  EXPECT_EQ(reads.size(), 2u);  // no key read after the failure
  EXPECT_EQ(Path(), "KorUtils");
  MenuErase(menu.get(), false);  // still runs, and gives the screen back
  EXPECT_EQ(Snapshot(), background);
}

}  // namespace
}  // namespace kor

namespace kor::test {
namespace {

// The table the bindings build, byte for byte as it was written by hand before.
TEST(MenuKeyTableTest, DefaultBindingsGiveTheTableBytes) {
  MenuInit();
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      0x03, 0x00, 0x48, MenuCmdUp,
      0x03, 0x00, 0x50, MenuCmdDown,
      0x03, 0x00, 0x4B, MenuCmdLeft,
      0x03, 0x00, 0x4D, MenuCmdRight,
      0x02, 0x1B, MenuCmdEscape,
      0x03, 0x00, 0xEE, MenuCmdEscape,
      0x02, 0x0D, MenuCmdSelect,
      0x03, 0x00, 0x3B, MenuCmdHelp,
      0x03, 0x00, 0xED, MenuCmdHelp,
      0x03, 0x00, 0x47, MenuCmdHome,
      0x03, 0x00, 0x4F, MenuCmdEnd,
      0x03, 0x00, 0xEF, MenuCmdClick,
      0x03, 0x00, 0x10, MenuCmdQuit,
      0x03, 0x00, 0x2D, MenuCmdQuit,
      0x03, 0x00, 0x1F, MenuCmdShell,
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(MenuKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test
