/*
 * Exercises off-screen pages: making one within its size limits, copying a part of it into the
 * text window, and selecting it so that screen writes land in its cells. The make and copy tests
 * run from tables of cases, and stray writes show up by comparison with a snapshot of the screen.
 * Which target takes the writes is shared state, so a test that selects a page ends the selection
 * through PageDeselect, PageDispose or a new PageMake.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

using Cells = std::vector<Cell>;

using test::Snapshot;

// A cell that names its page position.
Cell PageCell(int row, int col) {
  // Within a 10 x 30 page no two positions share both parts: (1,17) and (2,1) both get attribute
  // 33, but their characters are 'Y' and 'P'. A copy taken from the wrong place therefore shows.
  return {static_cast<std::uint8_t>('A' + (row * 7 + col) % 26), static_cast<Attr>(row * 16 + col)};
}

void FillPage(ScreenPage& page) {
  for (int row = 1; row <= page.rows; ++row) {
    for (int col = 1; col <= page.cols; ++col) {
      page.cells[static_cast<std::size_t>((row - 1) * page.cols + col - 1)] = PageCell(row, col);
    }
  }
}

class PageTest : public test::ComponentTest {
 protected:
  void SetUp() override { ComponentTest::SetUp(); }
  void TearDown() override { WindowsInit(); }
};

// When made is false the test returns early, so selectable is not looked at.
struct MakeCase {
  const char* name;
  int rows, cols;
  bool made;
  bool selectable;
};

void PrintTo(const MakeCase& c, std::ostream* os) {
  *os << c.name;
}

class PageMakeTest : public PageTest, public ::testing::WithParamInterface<MakeCase> {};

TEST_P(PageMakeTest, SizeLimits) {
  const MakeCase& c = GetParam();
  ScreenPage page;
  ASSERT_EQ(PageMake(page, c.rows, c.cols), c.made);
  if (!c.made) {
    EXPECT_EQ(page.rows, 0);
    EXPECT_TRUE(page.cells.empty());
    return;
  }
  EXPECT_EQ(page.rows, c.rows);
  EXPECT_EQ(page.cols, c.cols);
  EXPECT_EQ(page.cells.size(), static_cast<std::size_t>(c.rows) * static_cast<std::size_t>(c.cols));
  EXPECT_EQ(PageSelect(page), c.selectable);
  PageDeselect();
}

// The cell limit lies between 2 x 16380 = 32760, which is made, and 32761, which is not. Selecting
// is stricter: 256 rows or 256 columns are refused although 256 x 100 = 25600 cells can be made.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PageMakeTest,
    ::testing::Values(MakeCase{"NoRows", 0, 10, false, false},
                      MakeCase{"NoColumns", 10, 0, false, false},
                      MakeCase{"NegativeRows", -1, 10, false, false},
                      MakeCase{"OneCell", 1, 1, true, true}, MakeCase{"Screen", 25, 80, true, true},
                      MakeCase{"LargestSelectable", 255, 128, true, true},
                      MakeCase{"ExactlyTheLargest", 2, 16380, true, false},
                      MakeCase{"OneCellTooMany", 1, 32761, false, false},
                      MakeCase{"TooManyRowsToSelect", 256, 100, true, false},
                      MakeCase{"TooManyColumnsToSelect", 100, 256, true, false}),
    [](const auto& param) { return param.param.name; });

struct CopyCase {
  const char* name;
  int row, col;
  int rows, cols;  // what is copied into the 10 x 5 text window
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name;
}

class PageCopyTest : public PageTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(PageCopyTest, CopiesWhatFitsBothWindowAndPage) {
  const CopyCase& c = GetParam();
  ScreenPage page;
  ASSERT_TRUE(PageMake(page, 10, 30));
  FillPage(page);
  test::FillPattern();
  const Cells before = Snapshot();
  const Rect window{5, 5, 14, 9};
  TextWindowSet(window);
  PageCopyToWindow(page, c.row, c.col);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const int r = row - window.y1, k = col - window.x1;
      // NearTheEnd starts at row 8, column 25 of the 10 x 30 page, so 3 rows and 6 columns remain
      // and only offsets 0..2 by 0..5 in the window change. Everywhere else the old screen must
      // still show.
      const bool copied = r >= 0 && k >= 0 && r < c.rows && k < c.cols;
      const Cell expected = copied ? PageCell(c.row + r, c.col + k)
                                   : before[static_cast<std::size_t>((row - 1) * 80 + col - 1)];
      ASSERT_EQ(ScreenCellAt(col, row), expected) << col << "," << row;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PageCopyTest,
    ::testing::Values(CopyCase{"TopLeft", 1, 1, 5, 10}, CopyCase{"NearTheEnd", 8, 25, 3, 6},
                      CopyCase{"LastCell", 10, 30, 1, 1}, CopyCase{"RowZero", 0, 1, 0, 0},
                      CopyCase{"ColumnZero", 1, 0, 0, 0}, CopyCase{"BelowThePage", 11, 1, 0, 0},
                      CopyCase{"RightOfThePage", 1, 31, 0, 0}),
    [](const auto& param) { return param.param.name; });

TEST_F(PageTest, SelectedPageTakesTheWritesCutAtItsEdge) {
  ScreenPage page;
  ASSERT_TRUE(PageMake(page, 3, 5));
  // The attribute comes before the character here, the reverse of their order in Cell.
  PageClear(page, 0x1F, '.');
  for (const Cell& cell : page.cells) EXPECT_EQ(cell, (Cell{'.', 0x1F}));
  const Cells screen = Snapshot();
  ASSERT_TRUE(PageSelect(page));
  ScreenWrite(4, 2, "abc", 0x4E);
  ScreenWrite(1, 4, "below", 0x4E);
  EXPECT_EQ(test::RowText(2, 1, 5), "...ab");
  PageDeselect();
  EXPECT_EQ(Snapshot(), screen);
  EXPECT_EQ(page.cells[8], (Cell{'a', 0x4E}));
  EXPECT_EQ(page.cells[9], (Cell{'b', 0x4E}));
  ScreenWrite(4, 2, "abc", 0x4E);
  EXPECT_EQ(test::RowText(2, 4, 6), "abc");
  // Index 10 is row 3, column 1, where the 'c' would have landed had the write run on past column
  // 5.
  EXPECT_EQ(page.cells[10], (Cell{'.', 0x1F}));
}

// The screen services must never be left writing into cells that are gone.
TEST_F(PageTest, DisposingOrRemakingTheSelectedPageSendsWritesBackToTheScreen) {
  ScreenPage page;
  ASSERT_TRUE(PageMake(page, 3, 5));
  ASSERT_TRUE(PageSelect(page));
  PageDispose(page);
  EXPECT_EQ(page.rows, 0);
  EXPECT_TRUE(page.cells.empty());
  ScreenWrite(1, 1, "x", 0x07);
  EXPECT_EQ(test::RowText(1, 1, 1), "x");

  ASSERT_TRUE(PageMake(page, 3, 5));
  ASSERT_TRUE(PageSelect(page));
  ASSERT_TRUE(PageMake(page, 4, 6));
  ScreenWrite(1, 2, "y", 0x07);
  EXPECT_EQ(test::RowText(2, 1, 1), "y");
  // In the new 4 x 6 page, row 2, column 1 is index (2 - 1) * 6 + 0 = 6, and it must not have
  // taken the "y".
  EXPECT_EQ(page.cells[6], Cell{});
}

TEST_F(PageTest, MakeWithoutMemoryLeavesThePageAsItWas) {
  ScreenPage page;
  ASSERT_TRUE(PageMake(page, 3, 5));
  // The limit is set after the first PageMake, so only the remake fails and the 15 old cells must
  // survive it.
  WindowLimitAllocations(0);
  EXPECT_FALSE(PageMake(page, 10, 10));
  EXPECT_EQ(page.rows, 3);
  EXPECT_EQ(page.cols, 5);
  EXPECT_EQ(page.cells.size(), 15u);
}

}  // namespace
}  // namespace kor
