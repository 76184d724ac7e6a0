/*
 * Compares screen cells, characters and colours, before, during and after a choice. The menu draws
 * in three places: the bar on row 2, the open pull-down from row 3 down, and the help text on row
 * 25. Opening a panel keeps what lay beneath it, and closing or erasing puts that back, so most
 * tests take a snapshot of a known background first and compare with it later. States that exist
 * only during a choice come from the screens kept in reads.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/app/main_menu_fixture.h"
#include "ui/menu/menu.h"

namespace kor {
namespace {

using test::AttrAt;
using test::Changed;
using test::Inside;
using test::kAltQ;
using test::RectText;
using test::RowText;
using test::Snapshot;

using MainMenuDisplayTest = test::MainMenuChoiceTest;

// Fills expected row texts up to the full width: the bar's text takes 25 columns, so 55 blanks
// make 80.
std::string Blanks(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

// The bar's row, the File pull-down and the help row show menuArea; every other cell is rest.
void ExpectMenuAreaFrom(const std::vector<Cell>& menuArea, Cell rest) {
  const std::vector<Cell> screen = Snapshot();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // Cells are stored row by row from index 0, while columns and rows count from 1: column 20
      // of row 3 is 2 * 80 + 19 = 179.
      const std::size_t i = static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
      // The rectangle is that of the File pull-down, so callers must have that one open, or have
      // just erased it.
      const bool menuCell = row == 2 || row == 25 || Inside({2, 3, 16, 8}, col, row);
      EXPECT_EQ(screen[i], menuCell ? menuArea[i] : rest) << col << "," << row;
    }
  }
}

TEST_F(MainMenuDisplayTest, TheBarIsDrawnOnRowTwoInItsColours) {
  BuildAppMenu();
  Script({kAltQ});
  Choose();
  EXPECT_EQ(RowText(2), "  File   KorUtils   Mail " + Blanks(55));
  for (int col = 1; col <= kScreenCols; ++col) {
    Attr expected = 0x0B;
    // The highlight covers the whole label with its blanks and its hot letter, which is why the F
    // in column 3 gets no colour of its own.
    if (col >= 2 && col <= 7) expected = 0x70;    // highlighted " File "
    if (col == 10 || col == 21) expected = 0x0E;  // K and M
    EXPECT_EQ(AttrAt(col, 2), expected) << "column " << col;
  }
  EXPECT_EQ(RowText(25), "Setup, About, Shell, Exit" + Blanks(55));
  for (int col = 1; col <= kScreenCols; ++col) EXPECT_EQ(AttrAt(col, 25), 0x0F) << col;
}

TEST_F(MainMenuDisplayTest, AnOpenPullDownHangsFromRowThree) {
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
  // The label starts in column 4, after the frame and a blank, so the p of Setup falls in column
  // 8.
  EXPECT_EQ(AttrAt(8, 4), 0x0E);
  EXPECT_EQ(AttrAt(9, 4), 0x0B);
  for (int col = 3; col <= 15; ++col) EXPECT_EQ(AttrAt(col, 5), 0x70) << col;  // About
  EXPECT_EQ(AttrAt(4, 6), 0x0E);
  EXPECT_EQ(AttrAt(5, 6), 0x0B);
  EXPECT_EQ(RowText(25), "About KorUtils" + Blanks(66));
  EXPECT_EQ(AttrAt(2, 2), 0x70);  // the bar keeps its highlight
}

// The two Rights reach Mail, Down opens its pull-down and Esc closes it. The screen with the
// pull-down is therefore the one kept when Esc is read, reads[3].
TEST_F(MainMenuDisplayTest, ClosingPutsBackExactlyWhatLayBeneath) {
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
  // After Esc the cells under the pull-down are the pattern again, while the bar and the help row
  // stay until the erase.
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

// MenuShow brings back what a choice has opened; before the first choice there is nothing to bring
// back, and it does not open the bar itself.
TEST_F(MainMenuDisplayTest, ShowingANeverChosenMenuDrawsNothing) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  MenuShow(menu.get());
  EXPECT_EQ(Snapshot(), background);
  EXPECT_FALSE(menu->shown);
}

TEST_F(MainMenuDisplayTest, ShowAfterTheScreenWasOverwrittenRestoresAndRedraws) {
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
  // The erase returns the original pattern, not the X cells, so MenuShow must not replace the
  // saved background with what it finds on the screen.
  ExpectMenuAreaFrom(background, overwritten);
}

TEST_F(MainMenuDisplayTest, MovingTheHighlightRedrawsOnlyTheTwoEntriesAndTheHelpLine) {
  BuildAppMenu();
  Script({kKeyRight, kKeyDown, kKeyDown, kKeyRight, kAltQ});
  Choose();
  ASSERT_EQ(reads.size(), 5u);
  // In the KorUtils pull-down, Nodify (row 4) to KorEd (row 5).
  std::set<int> rows;
  // reads[2] has Nodify highlighted and reads[3] KorEd, with just one Down between them.
  for (const auto& [col, row] : Changed(reads[2].screen, reads[3].screen)) {
    EXPECT_TRUE(row == 25 || (Inside({10, 4, 19, 5}, col, row))) << col << "," << row;
    rows.insert(row);
  }
  // The loop allows changes on these rows; this also demands that each of them did change.
  EXPECT_EQ(rows, (std::set<int>{4, 5, 25}));
  // On the bar, File to KorUtils: the two labels and the help line.
  for (const auto& [col, row] : Changed(reads[0].screen, reads[1].screen)) {
    EXPECT_TRUE(row == 25 || (row == 2 && col >= 2 && col <= 18)) << col << "," << row;
  }
}

TEST_F(MainMenuDisplayTest, ColoursAreMappedWhenDrawn) {
  BuildAppMenu();
  // Set after building, unlike in the test of the frame record: entry colours are kept unmapped
  // and follow the display in use when they are drawn.
  ScreenSetDisplay(DisplayKind::BlackWhite);
  Script({kKeyDown, kAltQ});
  Choose();
  EXPECT_EQ(AttrAt(2, 2), MapAttrFor(DisplayKind::BlackWhite, 0x70));
  EXPECT_EQ(AttrAt(12, 2), MapAttrFor(DisplayKind::BlackWhite, 0x0B));
  EXPECT_EQ(AttrAt(10, 2), MapAttrFor(DisplayKind::BlackWhite, 0x0E));
  EXPECT_EQ(AttrAt(7, 5), MapAttrFor(DisplayKind::BlackWhite, 0x0B));
  EXPECT_NE(AttrAt(7, 5), 0x0B);
}

TEST_F(MainMenuDisplayTest, EraseWithResetReturnsEveryHighlightToTheFirstEntry) {
  BuildAppMenu();
  Script({kKeyRight, kKeyDown, kKeyDown, kAltQ});
  Choose();
  // Erasing without reset closes the panels but keeps their highlights. The second erase has
  // nothing to close and still resets them.
  MenuErase(menu.get(), false);
  EXPECT_EQ(PullDown(1).current->label, "KorEd");
  EXPECT_EQ(Bar().current->label, " KorUtils ");
  MenuErase(menu.get(), true);
  EXPECT_EQ(PullDown(1).current->label, "Nodify");
  EXPECT_EQ(Bar().current->label, " File ");
}

// A menu in good order is taken off the screen, freed and its pointer cleared, in contrast to one
// that has the error flag set.
TEST_F(MainMenuDisplayTest, DisposingAShownMenuErasesItFirst) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  BuildAppMenu();
  Script({kKeyDown, kAltQ});
  Choose();
  MenuDispose(menu);
  EXPECT_EQ(menu, nullptr);
  EXPECT_EQ(Snapshot(), background);
}

TEST_F(MainMenuDisplayTest, TheMousePointerIsShownAgainAfterDrawing) {
  Mouse().installed = true;
  // The pointer is visible before the choice begins, so drawing the panels must leave it visible.
  MouseShow();
  BuildAppMenu();
  Script({kKeyDown, kAltQ});
  Choose();
  EXPECT_TRUE(Mouse().visible);
}

}  // namespace
}  // namespace kor
