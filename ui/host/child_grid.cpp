#include "ui/host/child_grid.h"

#include <wchar.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace kor {
namespace {

constexpr char32_t kRightHalf = 0xFFFFFFFF;  // the column a wide character's right half covers

// libvterm decodes overlong and five- and six-byte forms into values no terminal can show, and
// passes some control characters on as glyphs; a control character painted would act on the
// real terminal instead of showing.
char32_t Showable(char32_t ch) {
  const bool control = (ch > 0 && ch < 0x20) || (ch >= 0x7F && ch <= 0x9F);
  return control || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) ? char32_t{0xFFFD} : ch;
}

// The columns the locale gives a character; no mark comes before U+0300.
int Columns(char32_t ch) {
  return ch < 0x300 ? 1 : wcwidth(static_cast<wchar_t>(ch));
}

// A mark written where there is nothing to combine with comes as a glyph of its own, which
// does not move the cursor past it; a terminal would put it on the cell before. Shown on a
// space, the mark stays and the cell is as wide as it looks.
void GiveMarkABase(std::array<char32_t, kCellChars>& chars) {
  if (Columns(chars[0]) != 0) return;
  std::copy_backward(chars.begin(), chars.end() - 1, chars.end());
  chars[0] = U' ';
}

bool PlainAscii(const std::array<char32_t, kCellChars>& chars) {
  return chars[0] >= 0x20 && chars[0] < 0x7F && chars[1] == 0;
}

// Whether a cell holds the left half of a wide character, as CellAt shows it.
bool ShowsWide(const std::array<char32_t, kCellChars>& chars) {
  return chars[0] != 0 && chars[0] != kRightHalf && Columns(chars[0]) != 1;
}

}  // namespace

const ChildGrid::Cell& ChildGrid::Line::At(int col) const {
  const auto index = static_cast<std::size_t>(col);
  return index < cells.size() ? cells[index] : blank;
}

void ChildGrid::Line::BlankFrom(int col, const Cell& cell) {
  Upto(col);
  cells.resize(static_cast<std::size_t>(col));
  blank = cell;
}

ChildGrid::ChildGrid(int rows, int cols) : rows_(rows), cols_(cols) {
  for (Screen& screen : screens_) {
    for (int row = 0; row < rows_; ++row) screen.push_back(std::make_unique<Line>());
  }
}

GridRect ChildGrid::Clip(GridRect rect) const {
  rect.top = std::clamp(rect.top, 0, rows_);
  rect.bottom = std::clamp(rect.bottom, rect.top, rows_);
  rect.left = std::clamp(rect.left, 0, cols_);
  rect.right = std::clamp(rect.right, rect.left, cols_);
  return rect;
}

void ChildGrid::Put(int row, int col, const std::uint32_t* chars, int width, const ChildPen& pen,
                    bool guarded) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  Line& line = LineAt(row);
  // Written in place, a character at a time: text written on is a flood's every character.
  Cell& cell = static_cast<std::size_t>(col) == line.cells.size() ? line.cells.emplace_back()
                                                                  : line.Upto(col + 1)[col];
  cell.pen = pen;
  cell.guarded = guarded;
  if (chars[0] >= 0x20 && chars[0] < 0x7F && chars[1] == 0) {
    cell.chars = {chars[0]};
  } else {
    std::size_t count = 0;
    for (; count < cell.chars.size() && chars[count] != 0; ++count)
      cell.chars[count] = chars[count];
    std::fill(cell.chars.begin() + static_cast<std::ptrdiff_t>(count), cell.chars.end(), 0);
    std::transform(cell.chars.begin(), cell.chars.end(), cell.chars.begin(), Showable);
    GiveMarkABase(cell.chars);
  }
  // The right half keeps its own pen: it shows only with its left half.
  for (int half = col + 1; half < std::min(col + width, cols_); ++half) {
    line.Upto(half + 1)[half].chars = {kRightHalf};
  }
}

void ChildGrid::PutText(int row, int col, std::string_view text, const ChildPen& pen) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  const auto count = std::min(text.size(), static_cast<std::size_t>(cols_ - col));
  Line& line = LineAt(row);
  line.Upto(col);
  // Mostly written on past the last cell made: appended, not made blank first.
  for (std::size_t i = 0; i < count; ++i) {
    const Cell cell{.chars = {static_cast<unsigned char>(text[i])}, .pen = pen, .guarded = false};
    const std::size_t at = static_cast<std::size_t>(col) + i;
    if (at < line.cells.size()) {
      line.cells[at] = cell;
    } else {
      line.cells.push_back(cell);
    }
  }
}

void ChildGrid::Erase(GridRect rect, bool selective, const ChildPen& pen) {
  rect = Clip(rect);
  const Cell blank{.pen = pen};
  for (int row = rect.top; row < rect.bottom; ++row) {
    Line& line = LineAt(row);
    if (!selective && rect.right == cols_) {
      line.BlankFrom(rect.left, blank);
      continue;
    }
    Cell* const cells = line.Upto(rect.right);
    for (int col = rect.left; col < rect.right; ++col) {
      if (!selective || !cells[col].guarded) cells[col] = blank;
    }
  }
}

void ChildGrid::Scroll(GridRect rect, int down, int right, const ChildPen& pen) {
  rect = Clip(rect);
  const int height = rect.bottom - rect.top;
  const int width = rect.right - rect.left;
  if (height == 0 || width == 0) return;
  if (std::abs(down) >= height || std::abs(right) >= width) {
    if (down > 0) ScrollRows(rect, height, pen);
    Erase(rect, false, pen);
    return;
  }
  if (down != 0) ScrollRows(rect, down, pen);
  if (right != 0) ScrollCols(rect, right, pen);
}

void ChildGrid::ScrollRows(GridRect rect, int down, const ChildPen& pen) {
  Screen& screen = screens_[active_];
  const auto top = screen.begin() + rect.top;
  const auto bottom = screen.begin() + rect.bottom;
  if (rect.left == 0 && rect.right == cols_) {
    if (down > 0) {
      if (active_ == 0 && rect.top == 0 && lineGone_) {
        for (auto line = top; line != top + down; ++line) LineLeaves(**line);
      }
      std::rotate(top, top + down, bottom);
      Erase({rect.bottom - down, rect.bottom, 0, cols_}, false, pen);
    } else {
      std::rotate(top, bottom + down, bottom);
      Erase({rect.top, rect.top - down, 0, cols_}, false, pen);
    }
    return;
  }
  const auto columns = [&](int row) {
    return screen[static_cast<std::size_t>(row)]->Upto(rect.right) + rect.left;
  };
  const int count = rect.right - rect.left;
  if (down > 0) {
    for (int row = rect.top; row < rect.bottom - down; ++row) {
      std::copy_n(columns(row + down), count, columns(row));
    }
    Erase({rect.bottom - down, rect.bottom, rect.left, rect.right}, false, pen);
  } else {
    for (int row = rect.bottom - 1; row >= rect.top - down; --row) {
      std::copy_n(columns(row + down), count, columns(row));
    }
    Erase({rect.top, rect.top - down, rect.left, rect.right}, false, pen);
  }
}

void ChildGrid::ScrollCols(GridRect rect, int right, const ChildPen& pen) {
  for (int row = rect.top; row < rect.bottom; ++row) {
    Cell* const cells = LineAt(row).Upto(rect.right);
    Cell* const left = cells + rect.left;
    Cell* const end = cells + rect.right;
    if (right > 0) {
      std::copy(left + right, end, left);
    } else {
      std::copy_backward(left, end + right, end);
    }
  }
  if (right > 0) {
    Erase({rect.top, rect.bottom, rect.right - right, rect.right}, false, pen);
  } else {
    Erase({rect.top, rect.bottom, rect.left, rect.left - right}, false, pen);
  }
}

bool ChildGrid::EmptyRow(int row) const {
  const std::vector<Cell>& cells = LineAt(row).cells;
  return std::all_of(cells.begin(), cells.end(),
                     [](const Cell& cell) { return cell.chars[0] == 0; });
}

int ChildGrid::Resize(int rows, int cols, int cursorRow, const ChildPen& pen) {
  int scrolled = 0;
  if (active_ == 0 && rows < rows_) {
    int last = rows_ - 1;
    while (last >= rows && last != cursorRow && EmptyRow(last)) --last;
    if (last >= rows) {
      scrolled = last + 1 - rows;
      Scroll({0, rows_, 0, cols_}, scrolled, 0, pen);
    }
  }
  // Columns and rows made now are blank in the pen of the moment.
  const Cell blank{.pen = pen};
  for (Screen& screen : screens_) {
    for (const std::unique_ptr<Line>& line : screen) {
      if (cols > cols_) {
        line->BlankFrom(cols_, blank);
      } else if (line->cells.size() > static_cast<std::size_t>(cols)) {
        line->cells.resize(static_cast<std::size_t>(cols));
      }
    }
    screen.resize(std::min(screen.size(), static_cast<std::size_t>(rows)));
    while (screen.size() < static_cast<std::size_t>(rows)) {
      screen.push_back(std::make_unique<Line>(Line{.cells = {}, .blank = blank}));
    }
  }
  rows_ = rows;
  cols_ = cols;
  return scrolled;
}

ChildCell ChildGrid::Blank(const ChildPen& pen) const {
  ChildCell out;
  out.fg = pen.fg;
  out.bg = pen.bg;
  out.bold = pen.bold;
  out.underline = pen.underline;
  out.blink = pen.blink;
  out.reverse = pen.reverse != reverseAll_;
  return out;
}

ChildCell ChildGrid::Read(const Line& line, int col) const {
  const Cell& raw = line.At(col);
  ChildCell out = Blank(raw.pen);
  if (raw.chars[0] == kRightHalf) {
    // Shown with its left half, or blank where that was written over.
    if (col > 0 && ShowsWide(line.At(col - 1).chars)) out.width = 0;
    return out;
  }
  if (raw.chars[0] == 0) return out;
  if (PlainAscii(raw.chars)) {
    out.chars[0] = raw.chars[0];
    return out;
  }
  const bool rightHalfNext = col + 1 < cols_ && line.At(col + 1).chars[0] == kRightHalf;
  const int columns = Columns(raw.chars[0]);
  out.width = rightHalfNext && columns != 1 ? 2 : 1;
  // A wide character without its right half, or one the locale counts wider than it was put.
  if (out.width == 1 && columns == 2) return out;
  out.chars = raw.chars;
  return out;
}

ChildCell ChildGrid::CellAt(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return {};
  return Read(LineAt(row), col);
}

void ChildGrid::LineLeaves(const Line& line) {
  const int written = static_cast<int>(line.cells.size());
  int end = written < cols_ && Read(line, cols_ - 1) == ChildCell{} ? written : cols_;
  while (end > 0 && Read(line, end - 1) == ChildCell{}) --end;
  // A flood's lines are plain text in one pen: handed on as text.
  const ChildPen& pen = line.At(0).pen;
  goneText_.clear();
  for (int col = 0; col < end; ++col) {
    const Cell& raw = line.At(col);
    if ((raw.chars[0] != 0 && !PlainAscii(raw.chars)) || raw.pen != pen) break;
    goneText_.push_back(raw.chars[0] == 0 ? ' ' : static_cast<char>(raw.chars[0]));
  }
  if (goneText_.size() == static_cast<std::size_t>(end)) {
    lineGone_({.cells = {}, .text = goneText_, .look = Blank(pen)});
    return;
  }
  gone_.clear();
  for (int col = 0; col < end; ++col) gone_.push_back(Read(line, col));
  lineGone_({.cells = gone_, .text = {}, .look = {}});
}

}  // namespace kor
