// Paints a hosted child's screen on the real terminal through its painter: only the cells
// that differ from what the terminal was given last, then the child's cursor. Pure: the
// bytes stay in the painter for the caller to send.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "ui/host/child_emulator.h"
#include "ui/terminal/real_terminal.h"
#include "ui/terminal/terminal_painter.h"

namespace kor {

class ChildPainter {
 public:
  // glyphs: how characters are sent where the locale is not UTF-8.
  ChildPainter(ColourDepth depth, bool utf8, CharacterGlyphs glyphs = {})
      : depth_(depth), utf8_(utf8), glyphs_(std::move(glyphs)) {}

  void Paint(const ChildScreen& screen, TerminalPainter& painter);
  // The terminal shows something else now: the next paint clears it and paints every cell.
  void Forget() { valid_ = false; }

  // What the terminal shows, as far as the painter knows.
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  const ChildCell& Shown(int row, int col) const;

 private:
  std::size_t Index(int row, int col) const;
  void Start(const ChildScreen& screen, TerminalPainter& painter);
  void PaintCell(int row, int col, const ChildCell& cell, TerminalPainter& painter);

  ColourDepth depth_;
  bool utf8_;
  CharacterGlyphs glyphs_;
  bool valid_ = false;
  int rows_ = 0;
  int cols_ = 0;
  std::vector<ChildCell> shown_;
};

}  // namespace kor
