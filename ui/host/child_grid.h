// The cells of a hosted child's screen, main and alternate, kept as libvterm's state layer
// writes them. Rows are held by handle, so that a scroll moves handles instead of cells: a
// child flooding output scrolls once a line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kor {

struct ChildColour {
  enum class Kind : std::uint8_t { Default, Indexed, Rgb };
  Kind kind = Kind::Default;
  std::uint8_t index = 0;
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const ChildColour&) const = default;
};

constexpr int kCellChars = 6;  // a base character and its combining ones, as libvterm keeps

struct ChildCell {
  std::array<char32_t, kCellChars> chars{U' '};
  int width = 1;  // 2 for a wide character, 0 for the column its right half covers
  ChildColour fg, bg;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const ChildCell&) const = default;
};

struct ChildPen {
  ChildColour fg, bg;
  bool bold = false;
  bool underline = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const ChildPen&) const = default;
};

// A place on the grid, rows and columns from 0, ends past the last.
struct GridRect {
  int top = 0, bottom = 0, left = 0, right = 0;
};

class ChildGrid {
 public:
  ChildGrid(int rows, int cols);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }

  // A glyph (a base and its marks, ending at a 0 or after kCellChars) at a place; a wide one
  // covers the next column too. A guarded glyph stays through a selective erase.
  void Put(int row, int col, const std::uint32_t* chars, int width, const ChildPen& pen,
           bool guarded);
  // Printable ASCII from a place on, within the row: what Put does for each character.
  void PutText(int row, int col, std::string_view text, const ChildPen& pen);
  // Moves the rect's cells up by down rows (down if negative) and left by right columns,
  // blanking what is left behind.
  void Scroll(GridRect rect, int down, int right, const ChildPen& pen);
  // Blanks the rect; a selective erase leaves the guarded cells.
  void Erase(GridRect rect, bool selective, const ChildPen& pen);
  // New size. On the main screen rows taken away below the cursor's line that hold something
  // scroll off the top instead, as many as that needs; the number is returned, for the cursor.
  int Resize(int rows, int cols, int cursorRow, const ChildPen& pen);
  void UseAlternate(bool alternate) { active_ = alternate ? 1u : 0u; }
  void ReverseAll(bool reverse) { reverseAll_ = reverse; }

  // The cell as a terminal shows it: half a wide character with the other half written over
  // shows blank, and so does one whose width the locale counts otherwise.
  ChildCell CellAt(int row, int col) const;

  // A line that scrolled off the top, without its trailing blanks: as cells, or, for the plain
  // text in one look that a flood is made of, as that text and the look (and no cells).
  struct GoneLine {
    std::span<const ChildCell> cells;
    std::string_view text;
    ChildCell look;
  };
  // Each line that scrolls off the top of the main screen.
  using LineGone = std::function<void(const GoneLine&)>;
  void OnLineGone(LineGone lineGone) { lineGone_ = std::move(lineGone); }

 private:
  struct Cell {
    std::array<char32_t, kCellChars> chars{};  // 0 first: never written since erased
    ChildPen pen;
    bool guarded = false;
  };
  // The columns from the last one written on are one blank, so that blanking a line, which a
  // flood of output does for every line, costs the same however wide it is.
  struct Line {
    std::vector<Cell> cells;
    Cell blank;
    const Cell& At(int col) const;
    // The cells before end, made if they were the blank.
    Cell* Upto(int end) {
      if (cells.size() < static_cast<std::size_t>(end))
        cells.resize(static_cast<std::size_t>(end), blank);
      return cells.data();
    }
    void BlankFrom(int col, const Cell& cell);
  };
  using Screen = std::vector<std::unique_ptr<Line>>;  // rows by handle, moved on a scroll

  Line& LineAt(int row) { return *screens_[active_][static_cast<std::size_t>(row)]; }
  const Line& LineAt(int row) const { return *screens_[active_][static_cast<std::size_t>(row)]; }
  GridRect Clip(GridRect rect) const;
  ChildCell Blank(const ChildPen& pen) const;  // a blank in the pen, as shown
  ChildCell Read(const Line& line, int col) const;
  void LineLeaves(const Line& line);
  void ScrollRows(GridRect rect, int down, const ChildPen& pen);
  void ScrollCols(GridRect rect, int right, const ChildPen& pen);
  bool EmptyRow(int row) const;

  int rows_;
  int cols_;
  std::array<Screen, 2> screens_;
  std::size_t active_ = 0;
  bool reverseAll_ = false;
  LineGone lineGone_;
  std::vector<ChildCell> gone_;  // the line scrolling off, its room reused
  std::string goneText_;
};

}  // namespace kor
