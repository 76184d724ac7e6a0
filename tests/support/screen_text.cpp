/*
 * Turns screen cells into text, copies them whole, or fills them with a pattern.
 */
#include "tests/support/screen_text.h"

#include "ui/screen/cp437.h"

namespace kor::test {

std::string RowText(int row, int x1, int x2) {
  std::string out;
  for (int col = x1; col <= x2; ++col) AppendUtf8(out, Cp437ToUnicode(ScreenCellAt(col, row).ch));
  return out;
}

std::string RectText(const Rect& rect) {
  std::string out;
  for (int row = rect.y1; row <= rect.y2; ++row) {
    // The newline goes before each later row, so the text does not end in one.
    if (row > rect.y1) out += '\n';
    out += RowText(row, rect.x1, rect.x2);
  }
  return out;
}

Attr AttrAt(int col, int row) {
  return ScreenCellAt(col, row).attr;
}

void FillPattern() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      // With 80 columns the first cell has n = 81: character '!' + 81 = 'r', attribute 567 % 256 =
      // 55.
      const int n = row * kScreenCols + col;
      ScreenWriteRepeat(col, row, static_cast<std::uint8_t>('!' + n % 90), 1,
                        static_cast<Attr>(n * 7 % 256));
    }
  }
}

std::vector<Cell> Snapshot() {
  const auto cells = ScreenCells();
  return {cells.begin(), cells.end()};
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // In text of blanks only, or none, there is no start to cut from, and substr would throw on
  // npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace kor::test
