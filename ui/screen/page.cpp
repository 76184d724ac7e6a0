/*
 * Lets an off-screen page of cells take the screen's place as the drawing surface. PageMake gives
 * a page its cells, PageSelect lends them to the screen services and PageDeselect ends the loan.
 * SelectedPage() records which page is lent, so that replacing or disposing of its cells first
 * returns drawing to the screen.
 */
#include <algorithm>
#include <new>

#include "ui/screen/window.h"
#include "ui/screen/window_internal.h"

namespace kor {
namespace {

constexpr long kPageMaxBytes = 65520;
constexpr int kPageSelectMax = 255;

std::size_t CellCount(int rows, int cols) {
  return static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
}

bool Consistent(const ScreenPage& page) {
  return page.cells.size() == CellCount(page.rows, page.cols);
}

// A page's cells must not go away while the screen services write into them.
void Unselect(const ScreenPage& page) {
  if (SelectedPage() == &page) PageDeselect();
}

}  // namespace

// At two bytes a cell, 80 x 409 (65440 bytes) passes and 80 x 410 (65600) is refused. A refusal or
// failed allocation leaves the page and the selection as they were.
bool PageMake(ScreenPage& page, int rows, int cols) {
  if (rows <= 0 || cols <= 0 || 2L * rows * cols > kPageMaxBytes) return false;
  std::vector<Cell> cells;
  if (!WindowAllocate([&] { cells.resize(CellCount(rows, cols)); })) return false;
  Unselect(page);
  page.rows = static_cast<std::uint16_t>(rows);
  page.cols = static_cast<std::uint16_t>(cols);
  page.cells = std::move(cells);
  return true;
}

void PageDispose(ScreenPage& page) {
  Unselect(page);
  page = ScreenPage{};
}

void PageClear(ScreenPage& page, Attr attr, std::uint8_t ch) {
  std::ranges::fill(page.cells, Cell{ch, attr});
}

// The surface is a view of the page's cells, so the page must stay alive and in place while
// selected.
bool PageSelect(ScreenPage& page) {
  if (page.rows > kPageSelectMax || page.cols > kPageSelectMax || !Consistent(page)) return false;
  ScreenSelectSurface(page.cells, page.cols, page.rows);
  SelectedPage() = &page;
  return true;
}

void PageDeselect() {
  ScreenSelectScreen();
  SelectedPage() = nullptr;
}

void PageCopyToWindow(const ScreenPage& page, int row, int col) {
  if (row < 1 || col < 1 || row > page.rows || col > page.cols || !Consistent(page)) return;
  const Rect w = TextWindow();
  // The block ends where the window or the page does: from row 45 of a 50-row page at most 6 rows
  // are copied.
  const int rows = std::min(w.y2 - w.y1 + 1, page.rows - row + 1);
  const int cols = std::min(w.x2 - w.x1 + 1, page.cols - col + 1);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const Cell& cell =
          page.cells[CellCount(row - 1 + r, page.cols) + static_cast<std::size_t>(col - 1 + c)];
      ScreenWriteRepeat(w.x1 + c, w.y1 + r, cell.ch, 1, cell.attr);
    }
  }
}

}  // namespace kor
