#include "ui/host/child_painter.h"

#include <cstddef>
#include <string>

#include "ui/host/colour_match.h"
#include "ui/screen/cp437.h"

namespace kor {
namespace {

// Outside UTF-8 a wide character takes a glyph and a blank, and the lines the child drew
// with the line-drawing set go out through the real terminal's.
Glyph GlyphOf(const ChildCell& cell, bool utf8, const CharacterGlyphs& glyphs) {
  Glyph glyph;
  if (utf8) {
    for (char32_t ch : cell.chars) {
      if (ch == 0) break;
      AppendUtf8(glyph.bytes, ch);
    }
    return glyph;
  }
  glyph = glyphs.Of(cell.chars[0]);
  if (cell.width == 2) glyph.bytes.push_back(' ');
  return glyph;
}

}  // namespace

std::size_t ChildPainter::Index(int row, int col) const {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
         static_cast<std::size_t>(col);
}

const ChildCell& ChildPainter::Shown(int row, int col) const {
  return shown_[Index(row, col)];
}

void ChildPainter::Start(const ChildScreen& screen, TerminalPainter& painter) {
  rows_ = screen.Rows();
  cols_ = screen.Cols();
  shown_.assign(Index(rows_, 0), ChildCell{});
  painter.SetWidth(cols_);
  painter.Clear();
  valid_ = true;
}

void ChildPainter::PaintCell(int row, int col, const ChildCell& cell, TerminalPainter& painter) {
  painter.MoveTo(row, col);
  painter.SetPen(PenFor(cell, depth_));
  const Glyph glyph = GlyphOf(cell, utf8_, glyphs_);
  painter.SetLineDrawing(glyph.lineDrawing);
  painter.Write(glyph.bytes, cell.width);
}

void ChildPainter::Paint(const ChildScreen& screen, TerminalPainter& painter) {
  if (!valid_ || rows_ != screen.Rows() || cols_ != screen.Cols()) Start(screen, painter);
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < cols_; ++col) {
      const ChildCell cell = screen.CellAt(row, col);
      ChildCell& shown = shown_[Index(row, col)];
      if (cell.width == 0) {
        shown = cell;  // written with its left half
        continue;
      }
      const bool wide = cell.width == 2 && col + 1 < cols_;
      const bool rightHalfChanged =
          wide && shown_[Index(row, col + 1)] != screen.CellAt(row, col + 1);
      if (cell == shown && !rightHalfChanged) continue;
      PaintCell(row, col, cell, painter);
      shown = cell;
    }
  }
  const ChildCursor cursor = screen.Cursor();
  if (cursor.visible) painter.MoveTo(cursor.row, cursor.col);
  painter.ShowCursor(cursor.visible);
}

}  // namespace kor
