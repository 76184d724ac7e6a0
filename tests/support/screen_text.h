// Reading the cell screen back as text for assertions: rows become UTF-8 lines, so a test
// can compare a rectangle with a picture drawn in box characters.
#pragma once

#include <string>
#include <vector>

#include "ui/screen/screen.h"

namespace kor::test {

// The characters of columns x1..x2 of one row, as UTF-8.
std::string RowText(int row, int x1 = 1, int x2 = kScreenCols);
// The rows y1..y2 of a rectangle joined with '\n'.
std::string RectText(const Rect& rect);
Attr AttrAt(int col, int row);
// A screen full of distinct characters and attributes, to prove what a restore gives back.
void FillPattern();
// Every cell of the screen, row by row.
std::vector<Cell> Snapshot();
// The text without the blanks at both ends.
std::string Trimmed(const std::string& text);

}  // namespace kor::test
