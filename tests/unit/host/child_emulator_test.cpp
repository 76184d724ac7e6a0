#include "ui/host/child_emulator.h"

#include <gtest/gtest.h>

#include <string>

namespace kor {
namespace {

std::u32string RowText(const ChildEmulator& emulator, int row, int cols) {
  std::u32string text;
  for (int col = 0; col < cols; ++col) text += emulator.CellAt(row, col).chars[0];
  return text;
}

// Outside UTF-8 a child writes one byte a character in the locale's encoding: here
// ISO-8859-1, and one where B1h is not ± but ą. Its line-drawing set still draws lines.
TEST(ChildEmulatorTest, ReadsTheLocalesSingleBytesOutsideUtf8) {
  ChildEmulator latin1(2, 12, false);
  latin1.Feed("caf\xe9 \xb1 \x1b(0q\x1b(B");
  EXPECT_EQ(RowText(latin1, 0, 8), U"café ± ─");

  SingleByteCharacters latin2 = Latin1Characters();
  latin2[0xB1 - 0x80] = 0x0105;
  ChildEmulator other(2, 12, false, latin2);
  other.Feed("caf\xe9 \xb1");
  EXPECT_EQ(RowText(other, 0, 6), U"café ą");
}

TEST(ChildEmulatorTest, ReadsUtf8InAUtf8Locale) {
  ChildEmulator utf8(2, 12, true);
  utf8.Feed("caf\xc3\xa9");
  EXPECT_EQ(RowText(utf8, 0, 4), U"café");
}

}  // namespace
}  // namespace kor
