/*
 * Records the cells and cursor of a screen and builds a check that a later screen matches them.
 * TakePicture stores cells row by row and PictureIs walks them in the same order, so the two loops
 * must stay alike. The check reports the first differing cell, and looks at the cursor once the
 * cells agree.
 */
#include "tests/e2e/harness/screen_picture.h"

#include <string>

#include "ui/screen/cp437.h"

namespace kor::e2e {
namespace {

bool SameCell(const TermCell& a, const TermCell& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.blink == b.blink &&
         a.reverse == b.reverse;
}

bool Inside(const Area& area, int col, int row) {
  return col >= area.col1 && col <= area.col2 && row >= area.row1 && row <= area.row2;
}

std::string Describe(const TermCell& cell) {
  std::string text = "\"";
  AppendUtf8(text, cell.ch);
  return text + "\" fg " + std::to_string(cell.fg) + " bg " + std::to_string(cell.bg) +
         (cell.bold ? " bold" : "") + (cell.reverse ? " reverse" : "");
}

std::string Place(int col, int row) {
  return "column " + std::to_string(col) + " row " + std::to_string(row);
}

}  // namespace

ScreenPicture TakePicture(const Emulator& screen) {
  ScreenPicture picture;
  for (int row = 1; row <= kTermRows; ++row) {
    for (int col = 1; col <= kTermCols; ++col) picture.cells.push_back(screen.CellAt(col, row));
  }
  picture.cursor = screen.Cursor();
  return picture;
}

ScreenFact PictureIs(const ScreenPicture& picture, Area leftOut) {
  // The picture is copied into the closure, so the check does not depend on the caller's object
  // staying alive.
  return [picture, leftOut](const Emulator& screen) -> std::string {
    std::size_t i = 0;
    for (int row = 1; row <= kTermRows; ++row) {
      // The index advances in the loop header so that it keeps step with the column when a
      // left-out cell is skipped.
      for (int col = 1; col <= kTermCols; ++col, ++i) {
        if (Inside(leftOut, col, row) || SameCell(picture.cells[i], screen.CellAt(col, row))) {
          continue;
        }
        return Place(col, row) + ": " + Describe(screen.CellAt(col, row)) + " instead of " +
               Describe(picture.cells[i]);
      }
    }
    const TermCursor now = screen.Cursor();
    const TermCursor then = picture.cursor;
    if (now.visible != then.visible)
      return now.visible ? "the cursor shows" : "the cursor is hidden";
    // A hidden cursor's position does not count, as nobody could see it move.
    if (then.visible && (now.col != then.col || now.row != then.row)) {
      return "the cursor is at " + Place(now.col, now.row) + " instead of " +
             Place(then.col, then.row);
    }
    return {};
  };
}

}  // namespace kor::e2e
