#include <gtest/gtest.h>

#include <bitset>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/app/main_menu_fixture.h"
#include "ui/menu/menu.h"
#include "ui/screen/key_table.h"

namespace kor {
namespace {

using test::kAltQ;
using test::kAltS;
using test::kAltX;
using test::Letter;
using test::MoveCase;
using test::Snapshot;

using MainMenuChooseTest = test::MainMenuChoiceTest;

// --- Moves.

class MainMenuMoveTest : public test::MainMenuChoiceTest,
                         public ::testing::WithParamInterface<MoveCase> {};

// A case holds its name, the keys that lead to a starting path, that path, the keys under test and
// the path expected after them. A path without a slash means that the bar is active and no
// pull-down is open.
TEST_P(MainMenuMoveTest, KeysMoveThroughTheMenu) {
  BuildAppMenu();
  ExpectMove(GetParam());
}

// F2 has no binding of its own, which the unbound key case relies on; the extra command test below
// binds it.
constexpr Key kF2 = FunctionKey(2);
constexpr Key kCtrlA = 0x01;

// Cases build on each other's moves. Down on File opens its pull-down at Setup, and a further Up
// wraps to Exit, which is how the wrapping cases reach the last entry. Left or Right inside a
// pull-down moves the bar and opens the neighbour at the highlight it had before, so Right then
// Left comes back to About and not to Setup.
INSTANTIATE_TEST_SUITE_P(
    App, MainMenuMoveTest,
    ::testing::Values(
        MoveCase{"RightOnTheBar", {}, "File", {kKeyRight}, "KorUtils"},
        MoveCase{
            "RightOnTheLastBarEntryWraps", {kKeyRight, kKeyRight}, "Mail", {kKeyRight}, "File"},
        MoveCase{"LeftOnTheFirstBarEntryWraps", {}, "File", {kKeyLeft}, "Mail"},
        MoveCase{"DownOnABarEntryOpensItsPullDown", {}, "File", {kKeyDown}, "File/Setup"},
        MoveCase{"EnterOnABarEntryOpensItsPullDown",
                 {kKeyRight},
                 "KorUtils",
                 {kKeyEnter},
                 "KorUtils/Nodify"},
        MoveCase{"UpOnABarEntryOpensItsPullDown", {}, "File", {kKeyUp}, "File/Setup"},
        MoveCase{"DownInAPullDown", {kKeyDown}, "File/Setup", {kKeyDown}, "File/About"},
        MoveCase{"UpOnTheFirstPullDownEntryWraps",
                 {kKeyDown},
                 "File/Setup",
                 {kKeyUp},
                 "File/Exit  Alt-Q"},
        MoveCase{"DownOnTheLastPullDownEntryWraps",
                 {kKeyDown, kKeyUp},
                 "File/Exit  Alt-Q",
                 {kKeyDown},
                 "File/Setup"},
        MoveCase{"RightClosesThePullDownAndOpensTheNext",
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyRight},
                 "KorUtils/Nodify"},
        MoveCase{"LeftFromTheFirstPullDownWrapsToTheLast",
                 {kKeyDown},
                 "File/Setup",
                 {kKeyLeft},
                 "Mail/KorMail  -scan"},
        MoveCase{"RightFromTheLastPullDownWrapsToTheFirst",
                 {kKeyLeft, kKeyDown},
                 "Mail/KorMail  -scan",
                 {kKeyRight},
                 "File/Setup"},
        MoveCase{"PullDownsKeepTheirHighlight",
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyRight, kKeyLeft},
                 "File/About"},
        MoveCase{"HomeInAPullDown",
                 {kKeyDown, kKeyDown, kKeyDown},
                 "File/Shell Alt-S",
                 {kKeyHome},
                 "File/Setup"},
        MoveCase{"EndInAPullDown", {kKeyDown}, "File/Setup", {kKeyEnd}, "File/Exit  Alt-Q"},
        MoveCase{"EndOnTheBar", {kKeyRight}, "KorUtils", {kKeyEnd}, "Mail"},
        MoveCase{"HomeOnTheBar", {kKeyLeft}, "Mail", {kKeyHome}, "File"},
        MoveCase{"EscInAPullDownLeavesTheBarOnTheSameEntry",
                 {kKeyRight, kKeyDown, kKeyDown},
                 "KorUtils/KorEd",
                 {kKeyEsc},
                 "KorUtils"},
        MoveCase{"TheRightButtonActsAsEsc", {kKeyDown}, "File/Setup", {kMouseRight}, "File"},
        MoveCase{"APullDownReopensAsItWasLeft",
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyEsc, kKeyDown},
                 "File/About"},
        MoveCase{"F1WithoutAHelpHookChangesNothing",
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {kKeyF1},
                 "File/About"},
        MoveCase{"UnboundKeysChangeNothing",
                 {kKeyDown},
                 "File/Setup",
                 {kF2, kCtrlA, kKeyPgDn},
                 "File/Setup"},
        MoveCase{
            "AHotLetterOnTheBarOpensItsPullDown", {}, "File", {Letter('m')}, "Mail/KorMail  -scan"},
        MoveCase{"HotLettersIgnoreCase", {}, "File", {Letter('K')}, "KorUtils/Nodify"},
        MoveCase{"ALetterNoEntryCarriesChangesNothing",
                 {kKeyDown, kKeyDown},
                 "File/About",
                 {Letter('z')},
                 "File/About"},
        MoveCase{"OnlyTheActivePanelsHotLettersCount",
                 {kKeyDown},
                 "File/Setup",
                 {Letter('m')},
                 "File/Setup"}));

// --- Endings: the key that ends the choice, the key returned, the command and lastChar.

struct EndCase {
  const char* name;
  std::vector<Key> keys;  // the last one ends the choice
  std::uint32_t key;
  MenuCmd command;
  // Keys without a character appear here as their scan code with the high bit set: Alt-S is 0x1F |
  // 0x80, which gives 0x9F. A hot letter is replaced by 13, the code of Enter.
  std::uint8_t lastChar;
  const char* path;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuEndTest : public test::MainMenuChoiceTest,
                        public ::testing::WithParamInterface<EndCase> {};

// Besides the results, this checks that ending a choice leaves the menu on the screen; taking it
// off is the job of a separate MenuErase.
TEST_P(MainMenuEndTest, TheChoiceEndsWithTheKeyAndCommand) {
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
    App, MainMenuEndTest,
    ::testing::Values(
        EndCase{"EscOnTheBar", {kKeyRight, kKeyEsc}, 51, MenuCmd::Escape, 0x1B, "KorUtils"},
        EndCase{"RightButtonOnTheBar", {kMouseRight}, 50, MenuCmd::Escape, 0xEE, "File"},
        EndCase{"EnterOnAPullDownEntry",
                {kKeyDown, kKeyDown, kKeyEnter},
                20,
                MenuCmd::Select,
                13,
                "File/About"},
        EndCase{
            "AltSInAPullDown", {kKeyDown, kKeyDown, kAltS}, 20, MenuCmd::Shell, 0x9F, "File/About"},
        EndCase{"AltQInAPullDown",
                {kKeyLeft, kKeyDown, kKeyDown, kAltQ},
                14,
                MenuCmd::Quit,
                0x90,
                "Mail/KorMail  -toss"},
        EndCase{"AltXOnTheBar", {kKeyRight, kAltX}, 51, MenuCmd::Quit, 0xAD, "KorUtils"},
        EndCase{"HotLetterPChoosesSetup",
                {kKeyDown, kKeyDown, Letter('p')},
                33,
                MenuCmd::Select,
                13,
                "File/Setup"},
        EndCase{
            "HotLetterUpperCase", {kKeyDown, Letter('P')}, 33, MenuCmd::Select, 13, "File/Setup"},
        EndCase{"HotLetterOChoosesKorFile",
                {kKeyRight, kKeyDown, Letter('o')},
                17,
                MenuCmd::Select,
                13,
                "KorUtils/KorFile"},
        EndCase{"HotLetterGChoosesLogon",
                {kKeyRight, kKeyDown, Letter('g')},
                30,
                MenuCmd::Select,
                13,
                "KorUtils/Logon"},
        EndCase{"BarHotLetterThenPullDownHotLetter",
                {Letter('m'), Letter('s')},
                13,
                MenuCmd::Select,
                13,
                "Mail/KorMail  -scan"}));

TEST_F(MainMenuChooseTest, ALetterLeavesSelectAndEnterUntilTheNextKey) {
  BuildAppMenu();
  Script({kKeyDown, Letter('z'), Letter('m'), kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[2].lastCommand, MenuCmd::Select);  // after z, which nothing carries
  EXPECT_EQ(reads[2].lastChar, 13);
  EXPECT_EQ(reads[3].lastCommand, MenuCmd::Select);
  EXPECT_EQ(reads[3].lastChar, 13);
  EXPECT_EQ(reads[2].screen, reads[1].screen);
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
}

// The second script starts from the -toss entry with the pull-down still open, so one Down and
// Enter give 15. Had the menu started afresh, Down would have opened the File pull-down and Enter
// returned 33.
TEST_F(MainMenuChooseTest, TheMenuCarriesOnWhereTheLastChoiceStopped) {
  BuildAppMenu();
  Script({kKeyLeft, kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_EQ(ChooseAndShow(), 14u);
  Script({kKeyDown, kKeyEnter});
  EXPECT_EQ(ChooseAndShow(), 15u);
  EXPECT_EQ(Path(), "Mail/KorNet -export");
}

TEST_F(MainMenuChooseTest, ASelectCharacterEndsTheChoiceBeforeItsHotLetter) {
  std::bitset<256> selectChars;
  selectChars.set('p');
  selectChars.set(0x3B | 0x80);  // F1
  BuildAppMenu(selectChars);
  Script({kKeyDown, kKeyDown, Letter('p')});
  EXPECT_EQ(Choose(), 20u);  // About, not Setup
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Char);
  EXPECT_EQ(lastChar, 'p');
  Script({kKeyF1});
  EXPECT_EQ(ChooseAndShow(), 20u);
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Char);
  EXPECT_EQ(lastChar, 0xBB);
}

class MainMenuExtraCommandTest : public test::MainMenuChoiceTest,
                                 public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(MainMenuExtraCommandTest, AnExtraCommandEndsTheChoiceWithTheCurrentEntry) {
  BuildAppMenu();
  ASSERT_TRUE(AddCommand(MenuKeyTable(), kMenuKeyTableSize - 1, GetParam(), 1, kF2, 0));
  Script({kKeyRight, kKeyDown, kKeyDown, kF2});
  EXPECT_EQ(Choose(), 21u);
  EXPECT_EQ(CommandByte(MenuLastCommand()), GetParam());
  EXPECT_EQ(lastChar, 0x3C | 0x80);
}

// The values go up to 255, the largest that the one-byte command can hold.
INSTANTIATE_TEST_SUITE_P(Commands, MainMenuExtraCommandTest,
                         ::testing::Values(std::uint8_t{4}, std::uint8_t{5}, std::uint8_t{16},
                                           std::uint8_t{255}));

// The hook gets the key of the entry that becomes current, on the bar as well as in a pull-down.
// The first choice gives 50 for File on opening, 33 and 20 for Setup and About, 50 when Esc
// returns to the bar and 51 for KorUtils. Showing the menu and choosing from it again add two more
// 51s, though the highlight does not move.
TEST_F(MainMenuChooseTest, TheEntryHookHearsOfEveryNewHighlight) {
  BuildAppMenu();
  std::vector<std::uint32_t> keys;
  MenuEntryHook() = [&](std::uint32_t key) { keys.push_back(key); };
  Script({kKeyDown, kKeyDown, kKeyEsc, kKeyRight, kAltQ});
  ChooseAndShow();
  Script({kAltQ});
  Choose();
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{50, 33, 20, 50, 51, 51, 51}));
}

TEST_F(MainMenuChooseTest, TheCursorIsHiddenDuringAChoiceAndRestoredAfter) {
  BuildAppMenu();
  CursorMove(7, 9);
  CursorSetShape(CursorShape::HalfBlock);
  // Holds position and shape together, so the comparisons below also notice a cursor that was left
  // on a menu entry.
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
  // Index 2, because reads goes on growing over both choices: the first script filled 0 and 1.
  EXPECT_EQ(reads[2].cursor.shape, CursorShape::HalfBlock);
}

TEST_F(MainMenuChooseTest, TheCursorSitsOnTheHighlightedEntry) {
  BuildAppMenu();
  Script({kKeyRight, kKeyDown, kKeyDown, kKeyEsc, kAltQ});
  Choose();
  // On the bar the cursor takes the first cell of the label, its leading blank, so KorUtils gives
  // column 9 although the K is in 10. In the pull-down it takes the first cell inside the frame:
  // column 10, row 4 for Nodify and row 5 for KorEd.
  const std::vector<std::pair<int, int>> expected = {{2, 2}, {9, 2}, {10, 4}, {10, 5}, {9, 2}};
  ASSERT_EQ(reads.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(reads[i].cursor.col, expected[i].first) << i;
    EXPECT_EQ(reads[i].cursor.row, expected[i].second) << i;
  }
}

// The pointer needs both an installed mouse and the menu's own switch. Both pointer settings are
// put back to off when the choice ends, as they were before it.
TEST_F(MainMenuChooseTest, WithTheMouseEnabledThePointerShowsAndChordsDuringAChoice) {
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

// --- Clicks.

struct ClickCase {
  const char* name;
  // When false, a click on another entry just moves the highlight, and a click on the highlighted
  // one is needed to choose it.
  bool clickSelects;
  std::vector<Key> setup;
  std::vector<std::pair<int, int>> clicks;  // col, row
  // Where the highlight stands at the end, also for clicks that miss.
  const char* path;
  std::uint32_t key;       // 0: the choice goes on (ended with Alt-Q)
  bool unselectableSetup;  // About cannot be chosen
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuClickTest : public test::MainMenuChoiceTest,
                          public ::testing::WithParamInterface<ClickCase> {};

TEST_P(MainMenuClickTest, AClickHitsTheEntryUnderTheEvent) {
  const ClickCase& c = GetParam();
  MenuClickSelects() = c.clickSelects;
  BuildAppMenu();
  if (c.unselectableSetup) PullDown(0).first->next->selectable = false;
  Script(c.setup);
  for (const auto& [col, row] : c.clicks) ScriptClick(col, row);
  if (c.key == 0) Script({kAltQ});
  const std::uint32_t key = Choose();
  EXPECT_EQ(key, c.key == 0 ? menu->active->current->key : c.key);
  EXPECT_EQ(MenuLastCommand(), c.key == 0 ? MenuCmd::Quit : MenuCmd::Select);
  if (c.key != 0) {
    EXPECT_EQ(lastChar, 13);
  }
  EXPECT_EQ(Path(), c.path);
}

// The File frame covers columns 2 to 16 and rows 3 to 8, so entries answer in columns 3 to 15:
// Setup on row 4, About on 5, Shell on 6, Exit on 7. That makes (15, 5) the last cell that hits
// About, while (16, 5) and (2, 5) lie on the frame. On the bar the labels take columns 2 to 7, 9
// to 18 and 20 to 25, which leaves 8, 19 and 40 as misses.
INSTANTIATE_TEST_SUITE_P(
    App, MainMenuClickTest,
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

// The path alone cannot show that the pull-down stayed open, because one that was closed and
// reopened would keep its highlight too. The hook shows it: no key follows the 20 for About.
TEST_F(MainMenuChooseTest, AClickOnTheEntryOfTheOpenPullDownLeavesItAlone) {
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

TEST_F(MainMenuChooseTest, AClickThatOnlyMovesLeavesTheButtonInLastChar) {
  MenuClickSelects() = false;
  BuildAppMenu();
  Script({kKeyDown});
  ScriptClick(5, 6);
  Script({kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[2].lastCommand, MenuCmd::Click);
  EXPECT_EQ(reads[2].lastChar, 0xEF);
}

// --- A menu whose memory ran out tells its caller to quit instead of doing nothing forever.

TEST_F(MainMenuChooseTest, AMenuWhoseBuildingFailedQuitsAtOnce) {
  MenuLimitAllocations(20);
  BuildAppMenu();
  ASSERT_TRUE(MenuError());
  ASSERT_NE(menu, nullptr);
  MenuShow(menu.get());
  EXPECT_EQ(Choose(), 0u);
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
  EXPECT_EQ(lastChar, 0);
  EXPECT_TRUE(reads.empty());
}

TEST_F(MainMenuChooseTest, ARunOutOfMemoryInsideTheLoopEndsItAtTheNextTurn) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  MenuLimitAllocations(3);  // enough to open the bar, not the pull-down
  Script({kKeyRight, kKeyDown});
  EXPECT_EQ(Choose(), 0u);
  EXPECT_TRUE(MenuError());
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
  EXPECT_EQ(lastChar, 0);
  EXPECT_EQ(reads.size(), 2u);  // no key read after the failure
  EXPECT_EQ(Path(), "KorUtils");
  MenuErase(menu.get(), false);  // still runs, and gives the screen back
  EXPECT_EQ(Snapshot(), background);
}

}  // namespace
}  // namespace kor
