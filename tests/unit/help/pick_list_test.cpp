#include "ui/help/pick_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/key_commands.h"
#include "tests/support/screen_text.h"
#include "tests/support/table_bytes.h"
#include "tests/unit/help/pick_fixture.h"
#include "ui/screen/key_table.h"

namespace kor::test {
namespace {

// First column and row of the inner area. A frame lies one cell outside it, so its top left corner
// is at column 9, row 3.
constexpr int kLeft = 10;
constexpr int kTop = 4;

std::vector<std::string> ItemRange(int first, int last) {
  std::vector<std::string> rows;
  for (int n = first; n <= last; ++n) rows.push_back("Item " + std::to_string(n));
  return rows;
}

// Both ends are included, so Numbers(5, 6) gives 5 and 6, in the form in which PickRead records
// the requested items.
std::vector<std::uint16_t> Numbers(int first, int last) {
  std::vector<std::uint16_t> numbers;
  for (int n = first; n <= last; ++n) numbers.push_back(static_cast<std::uint16_t>(n));
  return numbers;
}

std::vector<int> RowRange(int first, int last) {
  std::vector<int> rows;
  for (int n = first; n <= last; ++n) rows.push_back(n);
  return rows;
}

// This character takes several bytes in UTF-8, so a run of it can't be built with std::string(n,
// c); Line appends the whole string n times instead.
const std::string kLine = "\u2550";
std::string Line(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += kLine;
  return out;
}

// --- Moving: each case starts at (choice, firstRow), types its keys and then Enter.

struct MoveCase {
  const char* name;
  std::uint16_t count;
  std::uint16_t choice, firstRow;
  std::vector<Key> keys;
  std::uint16_t wantChoice, wantTop;
};

// The window has 13 rows, so with 40 items the last top row is 40 - 13 + 1 = 28. PgDn adds 13 to
// the choice and scrolls just far enough to show it: from item 5 it reaches 18, with top row 18 -
// 13 + 1 = 6. PgUp from 40 gives 27, which lies above the old top row and becomes the new one.
// Results past either end stop at item 1 or 40. Ten items fit in the window, and there a move off
// the end wraps round; a list that scrolls stays where it is.
const MoveCase kMoveCases[] = {
    {"ten: Up on item 1 wraps to item 10", 10, 1, 1, {kKeyUp}, 10, 1},
    {"ten: Down on item 10 wraps to item 1", 10, 10, 1, {kKeyDown}, 1, 1},
    {"ten: PgUp on item 4 goes to item 1", 10, 4, 1, {kKeyPgUp}, 1, 1},
    {"ten: a second PgUp wraps to item 10", 10, 4, 1, {kKeyPgUp, kKeyPgUp}, 10, 1},
    {"ten: PgDn on item 1 goes to item 10", 10, 1, 1, {kKeyPgDn}, 10, 1},
    {"ten: a second PgDn wraps to item 1", 10, 1, 1, {kKeyPgDn, kKeyPgDn}, 1, 1},
    {"forty: Down on the bottom row scrolls one line", 40, 13, 1, {kKeyDown}, 14, 2},
    {"forty: Down on item 40 does nothing", 40, 40, 28, {kKeyDown}, 40, 28},
    {"forty: Up on item 1 does nothing", 40, 1, 1, {kKeyUp}, 1, 1},
    {"forty: Up on the top row scrolls one line", 40, 10, 10, {kKeyUp}, 9, 9},
    {"forty: End shows items 28 to 40", 40, 1, 1, {kKeyEnd}, 40, 28},
    {"forty: Home", 40, 35, 28, {kKeyHome}, 1, 1},
    {"forty: PgDn from item 5 on row 5", 40, 5, 1, {kKeyPgDn}, 18, 6},
    {"forty: PgDn at the last top row goes to item 40", 40, 31, 28, {kKeyPgDn}, 40, 28},
    {"forty: a second PgDn there does nothing", 40, 31, 28, {kKeyPgDn, kKeyPgDn}, 40, 28},
    {"forty: PgUp from item 40", 40, 40, 28, {kKeyPgUp}, 27, 27},
    {"forty: PgUp near the top stops at item 1", 40, 3, 3, {kKeyPgUp}, 1, 1},
    {"forty: PgUp at the top goes to row 1", 40, 5, 1, {kKeyPgUp}, 1, 1},
    {"forty: a second PgUp there does nothing", 40, 5, 1, {kKeyPgUp, kKeyPgUp}, 1, 1},
    {"choice 0 starts on item 1", 40, 0, 5, {}, 1, 1},
    {"a choice above the count starts on item 1", 40, 41, 5, {}, 1, 1},
    {"firstRow 0 counts as 1", 40, 5, 0, {}, 5, 1},
    {"a firstRow above the choice moves to it", 40, 5, 20, {}, 5, 5},
    {"a firstRow that hides the choice below moves up to it", 40, 30, 1, {}, 30, 18},
    {"a firstRow past the last top row", 40, 39, 35, {}, 39, 28},
    {"Left and Right move as Up and Down", 40, 5, 1, {kKeyLeft, kKeyLeft, kKeyRight}, 4, 1},
    {"Ctrl-E and Ctrl-W move up", 40, 5, 1, {CtrlKey('E'), CtrlKey('W')}, 3, 1},
    {"Ctrl-X and Ctrl-Z move down", 40, 5, 1, {CtrlKey('X'), CtrlKey('Z')}, 7, 1},
    {"Ctrl-S and Ctrl-D move left and right",
     40,
     5,
     1,
     {CtrlKey('S'), CtrlKey('S'), CtrlKey('D')},
     4,
     1},
    {"Ctrl-C pages down", 40, 5, 1, {CtrlKey('C')}, 18, 6},
    {"Ctrl-R pages up", 40, 40, 28, {CtrlKey('R')}, 27, 27},
    {"Ctrl-Q Ctrl-C goes to the last item", 40, 5, 1, {CtrlKey('Q'), CtrlKey('C')}, 40, 28},
    {"Ctrl-Q r goes to the first item", 40, 35, 28, {CtrlKey('Q'), 'r'}, 1, 1},
    {"F1, the left and both mouse buttons do nothing",
     40,
     5,
     1,
     {kKeyF1, kMouseLeft, kMouseLeftRight},
     5,
     1},
    {"letters and unbound keys do nothing", 40, 5, 1, {'a', kKeyF10, CtrlKey('A')}, 5, 1},
};

class PickMoveTest : public PickListTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(PickMoveTest, EndsOnTheExpectedItemAndShowsIt) {
  const MoveCase& c = GetParam();
  MakeWindow(kLeft, kTop, 30, 13);
  for (Key key : c.keys) Script({key});
  Script({kKeyEnter});
  Run(c.count, c.choice, c.firstRow);
  EXPECT_EQ(PickLastCommand(), PickCmd::Choose);
  EXPECT_EQ(choice, c.wantChoice);
  EXPECT_EQ(firstRow, c.wantTop);
  std::vector<std::string> want = ItemRange(c.wantTop, std::min(c.wantTop + 12, int{c.count}));
  want.resize(13);
  EXPECT_EQ(Rows(), want);
  EXPECT_EQ(HighlightedRow(), c.wantChoice - c.wantTop + 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickMoveTest, ::testing::ValuesIn(kMoveCases), CaseName());

// --- Ending.

struct EndCase {
  const char* name;
  Key key;
  std::uint8_t bindCommand;  // bound to Alt-F1 first; 0 binds nothing
  PickCmd wantCommand;
};

class PickEndTest : public PickListTest, public ::testing::WithParamInterface<EndCase> {};

// The two Down keys show that the position is handed back on cancel and on bound commands too, not
// just on Enter. From item 12 they lead to 13 and then 14, and the second one scrolls, since 14 no
// longer fits under top row 1; hence firstRow 2.
TEST_P(PickEndTest, ReturnsTheCommandWithTheCurrentItem) {
  const EndCase& c = GetParam();
  if (c.bindCommand != 0) {
    // The binding must be in the table before Run, because the scripted Alt-F1 is looked up while
    // the list is running.
    ASSERT_TRUE(AddCommand(PickKeyTable(), kPickKeyTableSize, c.bindCommand, 1, kKeyAltF1, 0));
  }
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyDown, c.key});
  Run(40, 12, 1);
  EXPECT_EQ(PickLastCommand(), c.wantCommand);
  EXPECT_EQ(choice, 14);
  EXPECT_EQ(firstRow, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickEndTest,
                         ::testing::Values(EndCase{"Esc", kKeyEsc, 0, PickCmd::Cancel},
                                           EndCase{"Enter", kKeyEnter, 0, PickCmd::Choose},
                                           EndCase{"RightButton", kMouseRight, 0, PickCmd::Cancel},
                                           EndCase{"Bound14", kKeyAltF1, 14, PickCmd::User1},
                                           EndCase{"Bound17", kKeyAltF1, 17, PickCmd::User4}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PickListTest, CommandsBeyondTheCallersAreIgnored) {
  ASSERT_TRUE(AddCommand(PickKeyTable(), kPickKeyTableSize, 18, 1, kKeyAltF1, 0));
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyAltF1, kKeyEsc});
  Run(40, 3, 1);
  EXPECT_EQ(PickLastCommand(), PickCmd::Cancel);
  EXPECT_EQ(reads.size(), 2u);
}

// --- The "more" indicator.

struct IndicatorCase {
  int width;
  std::string bottom;  // the bottom frame row, corners included
};

class PickIndicatorTest : public PickListTest,
                          public ::testing::WithParamInterface<IndicatorCase> {};

// The long text has 13 cells and keeps one line cell to its right, so it needs 14 and appears at
// width 15, where one more line cell remains on the left. Width 14 already falls back to the short
// form of 4 cells, which is still used at width 6. Width 5 leaves the frame line whole.
TEST_P(PickIndicatorTest, FitsTheWidth) {
  const IndicatorCase& c = GetParam();
  MakeWindow(kLeft, kTop, c.width, 13);
  DrawPickList(window.get(), items, 40, kColours, 1, 1);
  EXPECT_EQ(RowText(Bottom(), kLeft - 1, kLeft + c.width), c.bottom);
  for (int col = kLeft; col < kLeft + c.width; ++col) {
    // The blanks around the arrow and the words belong to the indicator and must have the list's
    // frame colour too, so every cell that isn't the frame line counts as part of it.
    const bool indicator = RowText(Bottom(), col, col) != "\u2550";
    EXPECT_EQ(AttrAt(col, Bottom()), indicator ? kFrameAttr : kWindowFrameAttr) << col;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, PickIndicatorTest,
    ::testing::Values(IndicatorCase{30,
                                    "\u2558" + Line(16) + "  \u2193 for more " + kLine + "\u255B"},
                      IndicatorCase{15, "\u2558" + kLine + "  \u2193 for more " + kLine + "\u255B"},
                      IndicatorCase{14, "\u2558" + Line(9) + "  \u2193 " + kLine + "\u255B"},
                      IndicatorCase{10, "\u2558" + Line(5) + "  \u2193 " + kLine + "\u255B"},
                      IndicatorCase{6, "\u2558" + kLine + "  \u2193 " + kLine + "\u255B"},
                      IndicatorCase{5, "\u2558" + Line(5) + "\u255B"}),
    [](const auto& param) { return "Width" + std::to_string(param.param.width); });

// The three reads see top rows 1, 2 and 28. From the first the list can only go down, from the
// second both ways, and from the last, after End, only up.
TEST_F(PickListTest, IndicatorShowsWhichWaysTheListScrolls) {
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyEnd, kKeyEnter});
  Run(40, 13, 1);
  ASSERT_EQ(reads.size(), 3u);
  // The 13 indicator cells and the line cell after them end at the right edge of the 30 columns:
  // 30 - 13 - 1 = 16.
  const int col = kLeft + 16;
  auto indicator = [&](std::size_t read) {
    std::string text;
    for (int i = 0; i < 13; ++i) {
      // The recorded screen is one array, row after row, while rows and columns count from 1, so
      // each is reduced by one.
      const int cell = (Bottom() - 1) * kScreenCols + col - 1 + i;
      text += static_cast<char>(reads[read].screen.at(static_cast<std::size_t>(cell)).ch);
    }
    return text;
  };
  // Recorded cells hold single character codes, not the UTF-8 text that RowText returns, so the
  // arrows appear here as the codes 0x18 for up and 0x19 for down.
  EXPECT_EQ(indicator(0), "  \x19 for more ");
  EXPECT_EQ(indicator(1), " \x18\x19 for more ");
  EXPECT_EQ(indicator(2), " \x18  for more ");
}

TEST_F(PickListTest, NoIndicatorWhenEveryItemIsVisibleOrTheWindowHasNoFrame) {
  MakeWindow(kLeft, kTop, 30, 13);
  // Thirteen items fill the 13 rows exactly, the largest count that needs no scrolling.
  DrawPickList(window.get(), items, 13, kColours, 1, 1);
  EXPECT_EQ(RowText(Bottom(), kLeft, kLeft + 29), Line(30));
  // The framed window must leave the screen before MakeWindow puts another one in the same member.
  WindowHideTop();

  MakeWindow(kLeft, kTop, 30, 13, false);
  const std::vector<Cell> before = Snapshot();
  DrawPickList(window.get(), items, 40, kColours, 1, 1);
  // Forty items do scroll, but with no frame row to write on, the row below the window must stay
  // as it was. Just the 13 inner rows change.
  EXPECT_EQ(ChangedRows(before, Snapshot()), RowRange(kTop, kTop + 12));
}

// --- Drawing.

TEST_F(PickListTest, DrawsTheListInTheWindow) {
  MakeWindow(kLeft, kTop, 12, 3);
  // Five items in three rows call for an indicator, and 12 columns have room only for the short
  // one: 7 line cells, 4 for the indicator and 1 more line cell.
  DrawPickList(window.get(), items, 5, kColours, 2, 1);
  EXPECT_EQ(RectText({kLeft - 1, kTop - 1, kLeft + 12, kTop + 3}),
            "\u2552\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2555\n"
            "\u2502Item 1      \u2502\n"
            "\u2502Item 2      \u2502\n"
            "\u2502Item 3      \u2502\n"
            "\u2558\u2550\u2550\u2550\u2550\u2550\u2550\u2550  \u2193 \u2550\u255B");
  EXPECT_EQ(HighlightedRow(), 2);
  EXPECT_EQ(AttrAt(kLeft, kTop), kItemAttr);
  // The right-hand corners take the list's frame colour, the rest of the frame keeps its own.
  EXPECT_EQ(AttrAt(kLeft + 12, kTop - 1), kFrameAttr);
  EXPECT_EQ(AttrAt(kLeft + 12, kTop + 3), kFrameAttr);
  EXPECT_EQ(AttrAt(kLeft - 1, kTop - 1), kWindowFrameAttr);
  EXPECT_EQ(AttrAt(kLeft + 12, kTop + 1), kWindowFrameAttr);
  // Even a single drawing leaves the cursor at the first column of the current item, here item 2
  // on the second row.
  EXPECT_EQ(CursorCol(), kLeft);
  EXPECT_EQ(CursorRow(), kTop + 1);
}

TEST_F(PickListTest, DrawingAnUnframedWindowKeepsItsLastColumn) {
  // Both texts are exactly as wide as the window, so a column kept free or overwritten at the
  // right edge would show as a lost "j" or "t".
  texts = {"abcdefghij", "klmnopqrst"};
  MakeWindow(kLeft, kTop, 10, 2, false);
  DrawPickList(window.get(), items, 2, kColours, 1, 1);
  EXPECT_EQ(RowText(kTop, kLeft, kLeft + 9), "abcdefghij");
  EXPECT_EQ(RowText(kTop + 1, kLeft, kLeft + 9), "klmnopqrst");
  EXPECT_EQ(AttrAt(kLeft + 9, kTop), kCurrentAttr);
  EXPECT_EQ(AttrAt(kLeft + 9, kTop + 1), kItemAttr);
}

TEST_F(PickListTest, ItemsAreCutOrPaddedToTheColumnWidth) {
  texts = {"A very long item that is cut", "ab", ""};
  MakeWindow(kLeft, kTop, 10, 3);
  // The inner area is filled with a character and colour that the list doesn't use. A cell that
  // the list fails to pad would still show '#', and one that it fails to colour would keep 0x4F.
  for (int row = kTop; row < kTop + 3; ++row) ScreenWriteRepeat(kLeft, row, '#', 10, 0x4F);
  const std::vector<Cell> before = Snapshot();
  Script({kKeyEnter});
  Run(3, 2, 1);
  EXPECT_EQ(RowText(kTop, kLeft, kLeft + 9), "A very lon");
  EXPECT_EQ(RowText(kTop + 1, kLeft, kLeft + 9), "ab        ");
  EXPECT_EQ(RowText(kTop + 2, kLeft, kLeft + 9), "          ");
  for (int col = kLeft; col < kLeft + 10; ++col) {
    EXPECT_EQ(AttrAt(col, kTop), kItemAttr) << col;
    // The highlight covers the full ten columns, including the eight blanks after "ab".
    EXPECT_EQ(AttrAt(col, kTop + 1), kCurrentAttr) << col;
    EXPECT_EQ(AttrAt(col, kTop + 2), kItemAttr) << col;
  }
  EXPECT_EQ(ChangedRows(before, Snapshot()), RowRange(kTop, kTop + 2));
  EXPECT_EQ(RowText(kTop, kLeft - 1, kLeft + 10), "\u2502A very lon\u2502");  // nothing beyond
}

// The first read follows the full drawing, which asks for items 1 to 13. Down from 5 to 6 then
// asks for the old and the new item alone, and only their rows, the fifth and sixth of the window,
// may differ.
TEST_F(PickListTest, AMoveWithinThePageRedrawsOnlyTheTwoItems) {
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyEnter});
  Run(40, 5, 1);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].provided, Numbers(1, 13));
  EXPECT_EQ(reads[1].provided, Numbers(5, 6));
  EXPECT_EQ(ChangedRows(reads[0].screen, reads[1].screen), RowRange(kTop + 4, kTop + 5));
}

// Down from item 13 moves the top row to 2, so items 2 to 14 are requested; End requests 28 to 40.
// The second Down finds the list on item 40 already: no item is requested and the screen stays the
// same.
TEST_F(PickListTest, AScrollRedrawsTheWholeListAndAMoveThatFailsNothing) {
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyEnd, kKeyDown, kKeyEnter});
  Run(40, 13, 1);
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[1].provided, Numbers(2, 14));
  EXPECT_EQ(reads[2].provided, Numbers(28, 40));
  EXPECT_TRUE(reads[3].provided.empty());
  EXPECT_EQ(reads[3].screen, reads[2].screen);
}

TEST_F(PickListTest, EraseOnExitTakesTheHighlightAndTheIndicatorAway) {
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyEnter});
  Run(40, 13, 1, true);
  EXPECT_EQ(choice, 14);
  EXPECT_EQ(HighlightedRow(), 0);
  // Down has moved the choice to item 14 under top row 2, which is the last row of the window.
  // That row must be back in the item colour.
  EXPECT_EQ(AttrAt(kLeft, kTop + 12), kItemAttr);
  EXPECT_EQ(RowText(Bottom(), kLeft - 1, kLeft + 30), "\u2558" + Line(30) + "\u255B");
  for (int col = kLeft; col < kLeft + 30; ++col) {
    // Erasing restores the line characters but not the window's colour. The 14 cells from kLeft +
    // 16 on, the indicator's 13 and the line cell to their right, end up in the list's frame
    // colour.
    EXPECT_EQ(AttrAt(col, Bottom()), col >= kLeft + 16 ? kFrameAttr : kWindowFrameAttr) << col;
  }
}

TEST_F(PickListTest, WithoutEraseTheHighlightStays) {
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyEsc});
  Run(40, 7, 1);
  EXPECT_EQ(HighlightedRow(), 7);
  // These are the 13 cells of the long indicator, which also stays when nothing is erased.
  EXPECT_EQ(RowText(Bottom(), kLeft + 16, kLeft + 28), "  \u2193 for more ");
}

// --- What the loop saves, switches off and gives back.

TEST_F(PickListTest, HidesTheCursorOnTheCurrentItemAndSwitchesTheBreakCheckOff) {
  MakeWindow(kLeft, kTop, 30, 13);
  BreakCheckSet(true);
  // The cursor starts away from the window and with a visible shape, so a list that left its own
  // position or the hidden shape behind would fail the last comparison.
  CursorMove(3, 20);
  CursorSetShape(CursorShape::HalfBlock);
  const CursorState before = CursorSave();
  Script({kKeyDown, kKeyEnter});
  Run(40, 2, 1);
  ASSERT_EQ(reads.size(), 2u);
  for (std::size_t i = 0; i < reads.size(); ++i) {
    EXPECT_FALSE(reads[i].breakCheck);
    EXPECT_EQ(reads[i].cursor.shape, CursorShape::Hidden);
    EXPECT_EQ(reads[i].cursor.col, kLeft);
    // The first read is on item 2, the second row of the window, and each later read is one row
    // further down.
    EXPECT_EQ(reads[i].cursor.row, kTop + 1 + static_cast<int>(i));
  }
  EXPECT_TRUE(BreakCheck());
  EXPECT_EQ(CursorSave(), before);
}

// Together with the test above this shows that the earlier setting is restored; a list that simply
// switched the check on at the end would pass that test but fail here.
TEST_F(PickListTest, LeavesAnOffBreakCheckOff) {
  MakeWindow(kLeft, kTop, 30, 13);
  BreakCheckSet(false);
  Script({kKeyEnter});
  Run(40, 2, 1);
  EXPECT_FALSE(BreakCheck());
}

TEST_F(PickListTest, ItemHookSeesTheCurrentItemBeforeEachKey) {
  std::vector<std::uint16_t> seen;
  PickItemHook() = [&](std::uint16_t item) { seen.push_back(item); };
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyUp, kKeyUp, kKeyEnter});
  Run(40, 5, 1);
  // The hook has one call for each of the four reads: on the starting item 5, then after Down, Up
  // and Up. The last call comes before Enter is read, and Enter itself adds none.
  EXPECT_EQ(seen, (std::vector<std::uint16_t>{5, 6, 5, 4}));
}

TEST_F(PickListTest, HelpHookGetsTheListAndTheCurrentItem) {
  int calls = 0;
  // The hook gets the provider as well as the item number, so it can ask for the text of an item
  // other than the current one, here item 9.
  PickHelpHook() = [&](std::uint8_t component, const PickItemText& itemText, std::uint16_t item) {
    ++calls;
    EXPECT_EQ(component, kPickHelpComponent);
    EXPECT_EQ(item, 6);
    EXPECT_EQ(itemText(9), "Item 9");
  };
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyF1, kMouseLeftRight, kKeyEnter});
  Run(40, 5, 1);
  // F1 and both mouse buttons together each ask for help. Neither ends the list or moves the
  // choice, so both calls see item 6.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(choice, 6);
}

TEST_F(PickListTest, ANestedListLeavesTheOuterListIntact) {
  std::unique_ptr<FramedWindow> inner;
  ASSERT_TRUE(WindowMake(inner, {.area = {50, 10, 70, 16},
                                 .windowAttr = 0x17,
                                 .frameAttr = 0x13,
                                 .headerAttr = 0x1F,
                                 .header = ""}));
  std::vector<Cell> beforeInner;
  std::uint16_t innerChoice = 2, innerTop = 1;
  PickCmd innerCommand = PickCmd::None;
  PickItemHook() = [&](std::uint16_t item) {
    if (item != 3 || !beforeInner.empty()) return;
    beforeInner = Snapshot();
    PickColumns() = 2;  // a hook may change a setting; the outer call puts it back
    RunPickList(inner.get(), items, 30, kColours, false, innerChoice, innerTop);
    innerCommand = PickLastCommand();
    WindowHideTop();
  };
  MakeWindow(kLeft, kTop, 30, 13);
  Script({kKeyDown, kKeyDown, kKeyPgDn, kKeyEsc,  // the inner list, in two columns
          kKeyDown, kKeyEnter});
  Run(40, 3, 1);
  EXPECT_EQ(innerCommand, PickCmd::Cancel);
  EXPECT_EQ(innerChoice, 9);
  EXPECT_EQ(innerTop, 5);
  ASSERT_EQ(reads.size(), 6u);
  EXPECT_EQ(reads[4].screen, beforeInner);
  EXPECT_EQ(ChangedRows(reads[4].screen, reads[5].screen), RowRange(kTop + 2, kTop + 3));
  EXPECT_EQ(PickLastCommand(), PickCmd::Choose);
  EXPECT_EQ(choice, 4);
  EXPECT_EQ(firstRow, 1);
  EXPECT_EQ(PickColumns(), 1);
}

// --- Calls that do nothing.

TEST_F(PickListTest, ShowsAWindowThatIsNotOnScreen) {
  MakeWindow(kLeft, kTop, 30, 13, true, false);
  Script({kKeyEnter});
  Run(40, 2, 1);
  EXPECT_TRUE(WindowIsShown(window.get()));
  EXPECT_EQ(HighlightedRow(), 2);
}

// Each case has one reason to refuse the call: one of the four flags, or a count of 0 with no flag
// set.
struct FailCase {
  const char* name;
  bool noWindow, noItems, unshowable, zeroColumns;
  std::uint16_t count;
};

class PickFailTest : public PickListTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(PickFailTest, DrawsNothingAndChangesNothing) {
  const FailCase& c = GetParam();
  MakeWindow(kLeft, kTop, 30, 13, true, !c.unshowable);
  if (c.unshowable) WindowLimitAllocations(0);
  if (c.zeroColumns) PickColumns() = 0;
  FramedWindow* const win = c.noWindow ? nullptr : window.get();
  const PickItemText provider = c.noItems ? PickItemText() : items;
  const std::vector<Cell> before = Snapshot();
  std::uint16_t wantChoice = 7, wantRow = 3;
  RunPickList(win, provider, c.count, kColours, true, wantChoice, wantRow);
  DrawPickList(win, provider, c.count, kColours, 7, 3);
  WindowLimitAllocations(-1);
  EXPECT_EQ(wantChoice, 7);
  EXPECT_EQ(wantRow, 3);
  EXPECT_EQ(PickLastCommand(), PickCmd::None);
  EXPECT_TRUE(reads.empty());
  EXPECT_TRUE(provided.empty());
  EXPECT_EQ(Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickFailTest,
                         ::testing::Values(FailCase{"NoWindow", true, false, false, false, 40},
                                           FailCase{"NoItems", false, true, false, false, 40},
                                           FailCase{"Unshowable", false, false, true, false, 40},
                                           FailCase{"ZeroColumns", false, false, false, true, 40},
                                           FailCase{"ZeroCount", false, false, false, false, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

// --- Several columns: rows move as with one, Left and Right change column.

struct ColumnCase {
  const char* name;
  std::uint16_t choice, firstRow;
  std::vector<Key> keys;
  std::uint16_t wantChoice, wantTop;
};

class PickColumnTest : public PickListTest, public ::testing::WithParamInterface<ColumnCase> {};

// Seven items in two columns of three rows: a matrix of four rows, 1-4 and 5-7.
TEST_P(PickColumnTest, MovesInTheMatrix) {
  const ColumnCase& c = GetParam();
  PickColumns() = 2;
  MakeWindow(kLeft, kTop, 20, 3);
  for (Key key : c.keys) Script({key});
  Script({kKeyEnter});
  Run(7, c.choice, c.firstRow);
  EXPECT_EQ(choice, c.wantChoice);
  EXPECT_EQ(firstRow, c.wantTop);
  EXPECT_EQ(PickColumns(), 2);
}

// Right adds the four rows of a column: 1 becomes 5, while 4 would become 8, past the last item,
// and stays. The last top row is 4 - 3 + 1 = 2. Down from 7 would land on the empty fourth cell,
// so the choice remains 7 although the list scrolls. A starting row of 9 is first reduced to row
// 3, where item 7 is, and then to 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickColumnTest,
    ::testing::Values(ColumnCase{"StartsInTheSecondColumn", 6, 1, {}, 6, 1},
                      ColumnCase{"RightGoesAcross", 1, 1, {kKeyRight}, 5, 1},
                      ColumnCase{"RightStopsAtTheLastColumn", 5, 1, {kKeyRight}, 5, 1},
                      ColumnCase{"RightStopsBeforeAnEmptyCell", 4, 2, {kKeyRight}, 4, 2},
                      ColumnCase{"LeftGoesBack", 7, 1, {kKeyLeft}, 3, 1},
                      ColumnCase{"LeftStopsAtTheFirstColumn", 2, 1, {kKeyLeft}, 2, 1},
                      ColumnCase{"DownScrollsBothColumns", 3, 1, {kKeyDown}, 4, 2},
                      ColumnCase{"DownOntoAnEmptyCellLandsOnTheLastItem", 7, 1, {kKeyDown}, 7, 2},
                      ColumnCase{"EndGoesToTheLastItem", 1, 1, {kKeyEnd}, 7, 2},
                      ColumnCase{"HomeGoesToTheFirstItem", 7, 2, {kKeyHome}, 1, 1},
                      ColumnCase{"AFirstRowBeyondTheChoiceStartsFromIt", 7, 9, {}, 7, 2}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PickListTest, TwoColumnsShowTheMatrix) {
  PickColumns() = 2;
  MakeWindow(kLeft, kTop, 20, 3);
  DrawPickList(window.get(), items, 7, kColours, 7, 2);
  EXPECT_EQ(RectText({kLeft, kTop, kLeft + 19, kTop + 2}),
            "Item 2    Item 6    \n"
            "Item 3    Item 7    \n"
            "Item 4              ");
  // Item 7 is in the third matrix row, so under top row 2 it is on the second window row. Two
  // columns share the 20 cells, which puts the second one at kLeft + 10.
  EXPECT_EQ(AttrAt(kLeft + 10, kTop + 1), kCurrentAttr);
  EXPECT_EQ(AttrAt(kLeft, kTop + 1), kItemAttr);
  // The empty cell after item 7 is still drawn, in the item colour.
  EXPECT_EQ(AttrAt(kLeft + 10, kTop + 2), kItemAttr);
}

// Seven items in two columns need four rows, and the list keeps to that matrix although six rows
// are available. Filling the window's height would put items 1 to 6 in the first column. The '#'
// rows show that the two spare rows aren't touched.
TEST_F(PickListTest, ColumnsShorterThanTheWindowUseOnlyTheirRows) {
  PickColumns() = 2;
  MakeWindow(kLeft, kTop, 20, 6);
  for (int row = kTop; row < kTop + 6; ++row) ScreenWriteRepeat(kLeft, row, '#', 20, 0x4F);
  const std::vector<Cell> before = Snapshot();
  DrawPickList(window.get(), items, 7, kColours, 1, 1);
  EXPECT_EQ(RectText({kLeft, kTop, kLeft + 19, kTop + 5}),
            "Item 1    Item 5    \n"
            "Item 2    Item 6    \n"
            "Item 3    Item 7    \n"
            "Item 4              \n"
            "####################\n"
            "####################");
  // The rows of the matrix, and the frame rows of the two corners.
  EXPECT_EQ(ChangedRows(before, Snapshot()),
            (std::vector<int>{kTop - 1, kTop, kTop + 1, kTop + 2, kTop + 3, kTop + 6}));
}

}  // namespace
}  // namespace kor::test

namespace kor::test {
namespace {

// The table the bindings build, byte for byte as it was written by hand before.
// What each key does in a pick list.
class PickKeysTest : public ::testing::TestWithParam<test::KeyCommandCase> {};

TEST_P(PickKeysTest, ReadAsTheirCommand) {
  PickInit();
  EXPECT_TRUE(test::KeysGiveCommand(PickKeyTable(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PickKeysTest,
    ::testing::Values(test::KeyCommandCase{"Up", {kKeyUp}, PickCmd::Up},
                      test::KeyCommandCase{"CtrlE", {CtrlKey('E')}, PickCmd::Up},
                      test::KeyCommandCase{"CtrlW", {CtrlKey('W')}, PickCmd::Up},
                      test::KeyCommandCase{"Down", {kKeyDown}, PickCmd::Down},
                      test::KeyCommandCase{"CtrlX", {CtrlKey('X')}, PickCmd::Down},
                      test::KeyCommandCase{"CtrlZ", {CtrlKey('Z')}, PickCmd::Down},
                      test::KeyCommandCase{"PgUp", {kKeyPgUp}, PickCmd::PageUp},
                      test::KeyCommandCase{"CtrlR", {CtrlKey('R')}, PickCmd::PageUp},
                      test::KeyCommandCase{"PgDn", {kKeyPgDn}, PickCmd::PageDown},
                      test::KeyCommandCase{"CtrlC", {CtrlKey('C')}, PickCmd::PageDown},
                      test::KeyCommandCase{"Left", {kKeyLeft}, PickCmd::Left},
                      test::KeyCommandCase{"CtrlS", {CtrlKey('S')}, PickCmd::Left},
                      test::KeyCommandCase{"Right", {kKeyRight}, PickCmd::Right},
                      test::KeyCommandCase{"CtrlD", {CtrlKey('D')}, PickCmd::Right},
                      test::KeyCommandCase{"F1", {kKeyF1}, PickCmd::Help},
                      test::KeyCommandCase{"BothButtons", {kMouseLeftRight}, PickCmd::Help},
                      test::KeyCommandCase{"Home", {kKeyHome}, PickCmd::First},
                      test::KeyCommandCase{"CtrlQR", {CtrlKey('Q'), Letter('R')}, PickCmd::First},
                      test::KeyCommandCase{"End", {kKeyEnd}, PickCmd::Last},
                      test::KeyCommandCase{"CtrlQC", {CtrlKey('Q'), Letter('C')}, PickCmd::Last},
                      test::KeyCommandCase{"Esc", {kKeyEsc}, PickCmd::Cancel},
                      test::KeyCommandCase{"RightButton", {kMouseRight}, PickCmd::Cancel},
                      test::KeyCommandCase{"Enter", {kKeyEnter}, PickCmd::Choose},
                      test::KeyCommandCase{"LeftButton", {kMouseLeft}, PickCmd::Click},
                      test::KeyCommandCase{"Letter", {Letter('a')}, kCommandChar},
                      test::KeyCommandCase{"UnboundExtended", {kKeyIns}, kCommandNone}),
    test::CaseName());

TEST(PickKeyTableTest, DefaultBindingsGiveTheTableBytes) {
  PickInit();
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      0x03, 0x00, 0x48, CommandByte(PickCmd::Up),
      0x03, 0x00, 0x50, CommandByte(PickCmd::Down),
      0x03, 0x00, 0x49, CommandByte(PickCmd::PageUp),
      0x03, 0x00, 0x51, CommandByte(PickCmd::PageDown),
      0x03, 0x00, 0x4B, CommandByte(PickCmd::Left),
      0x03, 0x00, 0x4D, CommandByte(PickCmd::Right),
      0x03, 0x00, 0x3B, CommandByte(PickCmd::Help),
      0x03, 0x00, 0x47, CommandByte(PickCmd::First),
      0x03, 0x00, 0x4F, CommandByte(PickCmd::Last),
      0x02, 0x05, CommandByte(PickCmd::Up),
      0x02, 0x17, CommandByte(PickCmd::Up),
      0x02, 0x18, CommandByte(PickCmd::Down),
      0x02, 0x1A, CommandByte(PickCmd::Down),
      0x02, 0x12, CommandByte(PickCmd::PageUp),
      0x02, 0x03, CommandByte(PickCmd::PageDown),
      0x02, 0x13, CommandByte(PickCmd::Left),
      0x02, 0x04, CommandByte(PickCmd::Right),
      0x02, 0x1B, CommandByte(PickCmd::Cancel),
      0x02, 0x0D, CommandByte(PickCmd::Choose),
      0x03, 0x11, 0x12, CommandByte(PickCmd::First),
      0x03, 0x11, 0x03, CommandByte(PickCmd::Last),
      0x03, 0x00, 0xEF, CommandByte(PickCmd::Click),
      0x03, 0x00, 0xEE, CommandByte(PickCmd::Cancel),
      0x03, 0x00, 0xED, CommandByte(PickCmd::Help),
      0x00,
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(PickKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test

// --- The mouse, where the caller asks for it.

namespace kor::test {
namespace {

MouseEvent LeftPress(int col, int row) {
  return {kMouseButtonLeft, true, 0, col, row};
}

class PickMouseTest : public PickListTest {
 protected:
  void SetUp() override {
    PickListTest::SetUp();
    PickKeyReader() = ReadKey;
    ASSERT_TRUE(MouseInstall());
  }
  int BarCol() const { return Inner().x2 + 1; }
  std::uint8_t BarChar(int row) const { return ScreenCellAt(BarCol(), row).ch; }
};

TEST_F(PickMouseTest, WithoutTheSettingAClickIsIgnoredAndWithItPicksTheItem) {
  MakeWindow(kLeft, kTop, 30, 5);
  backend.PushMouse({LeftPress(kLeft + 3, kTop + 2)});
  backend.PushKeys({kKeyEnter});
  Run(10, 1, 1);
  EXPECT_EQ(choice, 1);
  EXPECT_EQ(BarChar(kTop), 0xB3) << "no scroll bar without the mouse";
  PickMouseEnabled() = true;
  backend.PushMouse({LeftPress(kLeft + 40, kTop + 2), LeftPress(kLeft + 3, kTop + 2)});
  Run(10, 1, 1);
  EXPECT_EQ(choice, 3);
  EXPECT_EQ(PickLastCommand(), PickCmd::Choose);
  EXPECT_EQ(backend.PendingKeys(), 0u);
}

// Five rows over ten items: arrows on the first and last row, a track of three between them.
TEST_F(PickMouseTest, TheScrollBarsArrowsMoveALineAndItsTrackJumps) {
  MakeWindow(kLeft, kTop, 30, 5);
  PickMouseEnabled() = true;
  DrawPickList(window.get(), items, 10, kColours, 1, 1);
  EXPECT_EQ(BarChar(kTop), 0x18);
  EXPECT_EQ(BarChar(kTop + 1), 0xDB);
  EXPECT_EQ(BarChar(kTop + 2), 0xB0);
  EXPECT_EQ(BarChar(kTop + 3), 0xB0);
  EXPECT_EQ(BarChar(kTop + 4), 0x19);
  backend.PushMouse({LeftPress(BarCol(), kTop + 3)});  // the track's end: the last top row
  backend.PushKeys({kKeyEnter});
  Run(10, 1, 1);
  EXPECT_EQ(firstRow, 6);
  EXPECT_EQ(choice, 6);
  EXPECT_EQ(BarChar(kTop + 3), 0xDB);
  backend.PushMouse(
      {LeftPress(BarCol(), kTop), LeftPress(BarCol(), kTop + 4), LeftPress(BarCol(), kTop + 4)});
  backend.PushKeys({kKeyEnter});
  Run(10, 6, 6);
  EXPECT_EQ(choice, 7);  // up to 5, scrolling, then down twice
  EXPECT_EQ(firstRow, 5);
  backend.PushKeys({kKeyEnter});
  Run(10, 1, 1, /*eraseOnExit=*/true);
  for (int row = kTop; row < kTop + 5; ++row) EXPECT_EQ(BarChar(row), 0xB3) << row;
}

}  // namespace
}  // namespace kor::test
