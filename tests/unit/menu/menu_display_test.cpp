#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/menu/menu_fixture.h"
#include "ui/menu/menu.h"

namespace kor {
namespace {

using test::AttrAt;
using test::kAltQ;
using test::kAppColours;
using test::kPullDownFrame;
using test::RectText;
using test::RowText;
using test::Snapshot;

using MenuDisplayTest = test::MenuTest;

std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// The cells of the screen that differ between two snapshots, as "col,row".
std::vector<std::pair<int, int>> Changed(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  std::vector<std::pair<int, int>> changed;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      changed.emplace_back(static_cast<int>(i % kScreenCols) + 1,
                           static_cast<int>(i / kScreenCols) + 1);
    }
  }
  return changed;
}

bool Inside(const Rect& rect, int col, int row) {
  return col >= rect.x1 && col <= rect.x2 && row >= rect.y1 && row <= rect.y2;
}

// The bar's row, the File pull-down and the help row show menuArea; every other cell is rest.
void ExpectMenuAreaFrom(const std::vector<Cell>& menuArea, Cell rest) {
  const std::vector<Cell> screen = Snapshot();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
      const bool menuCell = row == 2 || row == 25 || Inside({2, 3, 16, 8}, col, row);
      EXPECT_EQ(screen[i], menuCell ? menuArea[i] : rest) << col << "," << row;
    }
  }
}

TEST_F(MenuDisplayTest, TheBarIsDrawnOnRowTwoInItsColours) {
  BuildAppMenu();
  Script({kAltQ});
  Choose();
  EXPECT_EQ(RowText(2), "  File   KorUtils   Mail " + Blanks(55));
  for (int col = 1; col <= kScreenCols; ++col) {
    Attr expected = 0x0B;
    if (col >= 2 && col <= 7) expected = 0x70;    // highlighted " File "
    if (col == 10 || col == 21) expected = 0x0E;  // K and M
    EXPECT_EQ(AttrAt(col, 2), expected) << "column " << col;
  }
  EXPECT_EQ(RowText(25), "Setup, About, Shell, Exit" + Blanks(55));
  for (int col = 1; col <= kScreenCols; ++col) EXPECT_EQ(AttrAt(col, 25), 0x0F) << col;
}

TEST_F(MenuDisplayTest, AnOpenPullDownHangsFromRowThree) {
  BuildAppMenu();
  Script({kKeyDown, kKeyDown, kAltQ});
  Choose();
  EXPECT_EQ(RectText({2, 3, 16, 8}),
            "╤═════════════╤\n"
            "│ Setup       │\n"
            "│ About       │\n"
            "│ Shell Alt-S │\n"
            "│ Exit  Alt-Q │\n"
            "╘═════════════╛");
  EXPECT_EQ(AttrAt(2, 3), 0x0F);
  EXPECT_EQ(AttrAt(16, 8), 0x0F);
  EXPECT_EQ(AttrAt(3, 4), 0x0B);  // the blank before a label
  EXPECT_EQ(AttrAt(4, 4), 0x0B);  // S of Setup: its hot letter is p
  EXPECT_EQ(AttrAt(8, 4), 0x0E);
  EXPECT_EQ(AttrAt(9, 4), 0x0B);
  for (int col = 3; col <= 15; ++col) EXPECT_EQ(AttrAt(col, 5), 0x70) << col;  // About
  EXPECT_EQ(AttrAt(4, 6), 0x0E);
  EXPECT_EQ(AttrAt(5, 6), 0x0B);
  EXPECT_EQ(RowText(25), "About KorUtils" + Blanks(66));
  EXPECT_EQ(AttrAt(2, 2), 0x70);  // the bar keeps its highlight
}

TEST_F(MenuDisplayTest, ClosingPutsBackExactlyWhatLayBeneath) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  Script({kKeyRight, kKeyRight, kKeyDown, kKeyEsc, kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 5u);
  const std::vector<Cell>& withPullDown = reads[3].screen;
  EXPECT_EQ(withPullDown[2 * kScreenCols + 19], (Cell{0xD1, 0x0F}));  // 20,3: under " Mail "
  for (const auto& [col, row] : Changed(background, withPullDown)) {
    EXPECT_TRUE(row == 2 || row == 25 || Inside({20, 3, 37, 10}, col, row)) << col << "," << row;
  }
  for (const auto& [col, row] : Changed(background, Snapshot())) {
    EXPECT_TRUE(row == 2 || row == 25) << col << "," << row;
  }
  EXPECT_EQ(RowText(25), "Pack, Unpack" + Blanks(68));
  MenuErase(menu.get(), false);
  EXPECT_EQ(Snapshot(), background);
  EXPECT_FALSE(menu->shown);
  EXPECT_TRUE(menu->levels.empty());
  MenuErase(menu.get(), false);  // nothing left to close
  EXPECT_EQ(Snapshot(), background);
}

TEST_F(MenuDisplayTest, APanelOverTheHelpRowClosesWithoutATrace) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(10, 22, 25, PanelLayout::Vertical, kPullDownFrame, kAppColours, "");
  MenuAddEntry("Hi", 1, 1, 1, "first help");
  MenuAddEntry("Ho", 2, 2, 2, "second help");
  MenuEndPanel();
  MenuReset(menu.get());
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Bar().y2, 25);
  EXPECT_EQ(RowText(25, 1, 10), "first help");  // the help line covers the bottom frame
  MenuErase(menu.get(), false);
  EXPECT_EQ(Snapshot(), background);
}

TEST_F(MenuDisplayTest, ShowingANeverChosenMenuDrawsNothing) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  MenuShow(menu.get());
  EXPECT_EQ(Snapshot(), background);
  EXPECT_FALSE(menu->shown);
}

TEST_F(MenuDisplayTest, ShowAfterTheScreenWasOverwrittenRestoresAndRedraws) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  Script({kKeyDown, kKeyDown, kAltQ});
  Choose();
  const std::vector<Cell> chosen = Snapshot();
  const Cell overwritten{'X', 0x1F};
  for (int row = 1; row <= kScreenRows; ++row) {
    ScreenWriteRepeat(1, row, overwritten.ch, kScreenCols, overwritten.attr);
  }
  MenuShow(menu.get());
  EXPECT_TRUE(menu->shown);
  EXPECT_EQ(Path(), "File/About");
  ExpectMenuAreaFrom(chosen, overwritten);
  MenuErase(menu.get(), false);
  ExpectMenuAreaFrom(background, overwritten);
}

TEST_F(MenuDisplayTest, MovingTheHighlightRedrawsOnlyTheTwoEntriesAndTheHelpLine) {
  BuildAppMenu();
  Script({kKeyRight, kKeyDown, kKeyDown, kKeyRight, kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 5u);
  // In the KorUtils pull-down, Nodify (row 4) to KorEd (row 5).
  std::set<int> rows;
  for (const auto& [col, row] : Changed(reads[2].screen, reads[3].screen)) {
    EXPECT_TRUE(row == 25 || (Inside({10, 4, 19, 5}, col, row))) << col << "," << row;
    rows.insert(row);
  }
  EXPECT_EQ(rows, (std::set<int>{4, 5, 25}));
  // On the bar, File to KorUtils: the two labels and the help line.
  for (const auto& [col, row] : Changed(reads[0].screen, reads[1].screen)) {
    EXPECT_TRUE(row == 25 || (row == 2 && col >= 2 && col <= 18)) << col << "," << row;
  }
}

TEST_F(MenuDisplayTest, ColoursAreMappedWhenDrawn) {
  BuildAppMenu();
  ScreenSetDisplay(DisplayKind::BlackWhite);
  Script({kKeyDown, kAltQ});
  Choose();
  EXPECT_EQ(AttrAt(2, 2), MapAttrFor(DisplayKind::BlackWhite, 0x70));
  EXPECT_EQ(AttrAt(12, 2), MapAttrFor(DisplayKind::BlackWhite, 0x0B));
  EXPECT_EQ(AttrAt(10, 2), MapAttrFor(DisplayKind::BlackWhite, 0x0E));
  EXPECT_EQ(AttrAt(7, 5), MapAttrFor(DisplayKind::BlackWhite, 0x0B));
  EXPECT_NE(AttrAt(7, 5), 0x0B);
}

// A single framed panel at column 10, row 5, as the root of its own menu.
void BuildBox(MenuTree* menu, std::string_view header, std::uint8_t helpRow) {
  MenuAddPanel(10, 5, helpRow, PanelLayout::Vertical, kDefaultFrameChars, kAppColours, header);
  MenuAddEntry("Hi", 1, 1, 1, "first help");
  MenuAddEntry("Ho", 2, 2, 2, "second help");
  MenuEndPanel();
  MenuReset(menu);
}

TEST_F(MenuDisplayTest, AHeaderIsCentredInTheTopLine) {
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "ab", 0);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(RectText({10, 5, 15, 8}),
            "╒═ab═╕\n"
            "│ Hi │\n"
            "│ Ho │\n"
            "╘════╛");
  EXPECT_EQ(AttrAt(11, 5), 0x0F);
  EXPECT_EQ(AttrAt(12, 5), 0x0B);
  EXPECT_EQ(AttrAt(13, 5), 0x0B);
}

TEST_F(MenuDisplayTest, AHeaderLongerThanThePanelIsCutToItsFullWidth) {
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "ABCDEFGHIJKLMNOP", 0);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(RowText(5, 9, 16), " ABCDEF ");
}

TEST_F(MenuDisplayTest, WithoutAHelpRowNoHelpLineIsWritten) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "", 0);
  Script({kKeyDown, kAltQ});
  Choose();
  for (const auto& [col, row] : Changed(background, Snapshot())) {
    EXPECT_TRUE(Inside({10, 5, 15, 8}, col, row)) << col << "," << row;
  }
}

TEST_F(MenuDisplayTest, EntriesPastTheRightEdgeAreCutOrNotDrawn) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, PanelLayout::Horizontal, kNoFrameChars, kAppColours, "");
  MenuSetPanelWidth(80);
  MenuAddEntry("near", 2, 1, 1, "near help");
  MenuAddEntry("ABCDEFGHIJ", 75, 1, 2, "cut help");
  MenuAddEntry("far", 85, 1, 3, "far help");
  MenuEndPanel();
  MenuReset(menu.get());
  Script({kKeyRight, kKeyRight, kAltQ});
  Choose();
  EXPECT_EQ(RowText(1, 75, 80), "ABCDEF");
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(RowText(25, 1, 8), "cut help");  // the far entry wrote no help line
  EXPECT_EQ(AttrAt(75, 1), 0x0E);            // redrawn as a plain entry, A its hot letter
  EXPECT_EQ(AttrAt(76, 1), 0x0B);
  EXPECT_EQ(Bar().current->label, "far");
}

TEST_F(MenuDisplayTest, TheDisplayHookGetsThePositionedTextAndTheKey) {
  std::vector<std::string> seen;
  menu = MenuCreate({}, [&](std::string_view text, std::uint32_t key) {
    seen.emplace_back(text);
    return std::string(text.substr(0, 3)) + std::to_string(key);
  });
  BuildBox(menu.get(), "", 0);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(seen, (std::vector<std::string>{" Hi ", " Ho "}));
  EXPECT_EQ(RowText(6, 11, 14), " Hi1");
  EXPECT_EQ(RowText(7, 11, 14), " Ho2");
}

TEST_F(MenuDisplayTest, AnUnselectableCurrentEntryIsSkippedOnOpening) {
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "", 25);
  Bar().first->selectable = false;
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Bar().current->label, "Ho");
  for (int col = 11; col <= 14; ++col) EXPECT_EQ(AttrAt(col, 6), 0x03) << col;
  for (int col = 11; col <= 14; ++col) EXPECT_EQ(AttrAt(col, 7), 0x70) << col;
  EXPECT_EQ(RowText(25, 1, 11), "second help");
}

TEST_F(MenuDisplayTest, EraseWithResetReturnsEveryHighlightToTheFirstEntry) {
  BuildAppMenu();
  Script({kKeyRight, kKeyDown, kKeyDown, kAltQ});
  Choose();
  MenuErase(menu.get(), false);
  EXPECT_EQ(PullDown(1).current->label, "KorEd");
  EXPECT_EQ(Bar().current->label, " KorUtils ");
  MenuErase(menu.get(), true);
  EXPECT_EQ(PullDown(1).current->label, "Nodify");
  EXPECT_EQ(Bar().current->label, " File ");
}

TEST_F(MenuDisplayTest, DisposingAShownMenuErasesItFirst) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  Script({kKeyDown, kAltQ});
  Choose();
  MenuDispose(menu);
  EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(Snapshot(), background);
}

TEST_F(MenuDisplayTest, TheMousePointerIsShownAgainAfterDrawing) {
  Mouse().installed = true;
  MouseShow();
  BuildAppMenu();
  Script({kKeyDown, kAltQ});
  Choose();
  EXPECT_TRUE(Mouse().visible);
}

}  // namespace
}  // namespace kor
