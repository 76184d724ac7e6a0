#include "ui/host/child_emulator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <string>
#include <vector>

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

// Each run in a child process with an alarm, so a loop in libvterm fails the test instead of
// hanging it.
void FeedsWithinTime(int rows, int cols, const std::vector<std::string>& pieces) {
  EXPECT_EXIT(
      {
        alarm(5);
        ChildEmulator emulator(rows, cols, true);
        for (const std::string& piece : pieces) emulator.Feed(piece);
        _exit(0);
      },
      testing::ExitedWithCode(0), "");
}

// A repeat before any character has been printed leaves libvterm nothing to repeat.
TEST(ChildEmulatorTest, ARepeatWithNothingToRepeatEnds) {
  const std::vector<std::vector<std::string>> cases = {
      {"\x1b[b"},
      {std::string("\x1b[1\x01\x00"
                   "b",
                   6)},
      {"\x1b[99999999b"},
      {"\x07\x7f\xca\x1b[3b"},
      {"\xcc\x81\xe2\x80\x8b\x1b[b"},  // combining and zero-width: no cell of their own
      {"\x1b]0;title\x07\x1bPdata\x1b\\\x1b#8\x1b[b"},
      {"\x1b[?1049h\x1b[", "5b"},
      {"\x1b\xa5\xa5[1b"},
      {"\x1b-[11b"},
      {std::string("\x1b[2.\x00\x9e\x1b[11b", 10)},
      // Found by the child screen fuzzer: a scroll region, insert and origin modes, in two pieces.
      {std::string("\x1b[1\xca\x1b[1\x01\x00"
                   "b;4\x05\x14"
                   "9h=\x1b[5;10r\x1b\xd0[4h\x1b[?",
                   32),
       "hX3\xff\x10z 0\x1b["},
  };
  for (const auto& pieces : cases) {
    SCOPED_TRACE(testing::PrintToString(pieces));
    FeedsWithinTime(26, 66, pieces);
  }
}

// Left out, the repeat changes nothing a terminal would show; after a character every repeat
// and every sequence cut between pieces is carried out.
// More than sixteen arguments made libvterm write past its array and crash; the first sixteen
// still count, so a colour named in them is taken.
TEST(ChildEmulatorTest, AControlSequenceOfManyArgumentsEndsAndKeepsItsFirstSixteen) {
  const std::string colons(40, ':');
  FeedsWithinTime(5, 20, {"\x1b[" + colons + "1l", "x\x1b[\x01" + colons + "1h", "\x1b[1;2;3;"});
  FeedsWithinTime(5, 20, {"\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17;18;19;20;21m"});
  ChildEmulator emulator(2, 20, true);
  std::string sgr = "\x1b[31";
  for (int i = 0; i < 30; ++i) sgr += ";1";
  emulator.Feed(sgr + "mA\x1b[mB");
  EXPECT_EQ(RowText(emulator, 0, 2), U"AB");
  EXPECT_EQ(emulator.CellAt(0, 0).fg.kind, ChildColour::Kind::Indexed);
  EXPECT_EQ(emulator.CellAt(0, 0).fg.index, 1);  // red, from the first argument
  EXPECT_TRUE(emulator.CellAt(0, 0).bold);
  EXPECT_EQ(emulator.CellAt(0, 1).fg.kind, ChildColour::Kind::Default);
}

// Curses sends ESC ( B with every plain rendition; libvterm then dropped combining marks.
TEST(ChildEmulatorTest, KeepsCombiningMarksAfterAPlainRendition) {
  ChildEmulator emulator(3, 4, true);
  emulator.Feed("\x1b(B\x1b[me\xcc\x81\x1b[2;4Ha\xcc\x88");
  EXPECT_EQ(emulator.CellAt(0, 0).chars[1], U'\u0301');
  EXPECT_EQ(emulator.CellAt(1, 3).chars[1], U'\u0308');
}

// A control character libvterm keeps in a cell would act on the real terminal once painted.
TEST(ChildEmulatorTest, ControlCharactersInCellsShowAsReplacementCharacters) {
  ChildEmulator emulator(2, 6, true);
  emulator.Feed(
      "a\xc2\x85\xcc\xb1"
      "b\xc2\x8b");
  for (int col = 0; col < 6; ++col) {
    for (const char32_t ch : emulator.CellAt(0, col).chars) {
      EXPECT_FALSE((ch > 0 && ch < 0x20) || (ch >= 0x7F && ch <= 0x9F)) << col;
    }
  }
}

// After a cursor move a mark has nothing to combine with; libvterm gives it a cell of its own
// but does not move past it, so painted alone it left the terminal's cursor a column off.
TEST(ChildEmulatorTest, AMarkWithNothingBeforeItShowsOnASpace) {
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  ChildEmulator emulator(2, 4, true);
  emulator.Feed("ab\r\xcc\xa6");
  const ChildCell cell = emulator.CellAt(0, 0);
  std::setlocale(LC_CTYPE, locale.c_str());
  EXPECT_EQ(cell.chars[0], U' ');
  EXPECT_EQ(cell.chars[1], U'\u0326');
  EXPECT_EQ(cell.width, 1);
}

// libvterm prints a C1 control sent in UTF-8 as a character a column to the left, its reading
// of UTF-8 going on across controls and whole sequences; in insert mode the next character then
// made it write out of its screen.
TEST(ChildEmulatorTest, AC1ControlInUtf8ShowsNothingAndMovesNothing) {
  const std::vector<std::string> cases[] = {
      {"\x1b[4hab\xc2\x80", "1"},
      {"\x1b[4hab\xc2", "\x9b", "1"},
      {"\x1b[4hab\xc2\x07\x8b", "1"},
      {"\x1b[4hab\xc2\x7f\x1b[m\x1b]0;t\x07\x18\x8b", "1"},
  };
  for (const std::vector<std::string>& pieces : cases) {
    ChildEmulator emulator(2, 2, true);
    for (const std::string& piece : pieces) emulator.Feed(piece);
    EXPECT_EQ(RowText(emulator, 0, 2), U"ab");
    EXPECT_EQ(RowText(emulator, 1, 2), U"1 ");
  }
  // a C2h before another: the first shows as a replacement, the second goes with the C1 byte
  ChildEmulator twice(2, 2, true);
  twice.Feed(
      "\x1b[4ha\xc2\xc2\x00\x9a\x8d"
      "1");
  EXPECT_EQ(RowText(twice, 0, 2), U"a\uFFFD");
  ChildEmulator across(1, 6, true);
  across.Feed(
      "\xc2\xff\x80"
      "1\xc2\xfe\xa9");
  EXPECT_EQ(RowText(across, 0, 6), U"\uFFFD1\uFFFD\u00A9  ");
  ChildEmulator emulator(1, 4, true);
  emulator.Feed(
      "\xc2\xa9\xc2"
      "a");
  EXPECT_EQ(RowText(emulator, 0, 4), U"\u00A9\uFFFDa ");
}

// A scrolling region below the rows of a shorter screen made libvterm write out of it.
TEST(ChildEmulatorTest, AScreenMadeShorterScrollsWholeAndKeepsTheCursor) {
  ChildEmulator emulator(10, 20, true);
  emulator.Feed("\x1b[6r\x1b[2;3H");
  emulator.Resize(3, 20);
  EXPECT_EQ(emulator.Cursor().row, 1);
  EXPECT_EQ(emulator.Cursor().col, 2);
  emulator.Feed("x\n\n\n\x1bM\x1bM\x1bM\x1b[Ly");
  EXPECT_EQ(RowText(emulator, 0, 4), U"   y");
  // in the middle of a title: the title ends, and the rest shows as text
  emulator.Feed("\x1b]0;ti");
  emulator.Resize(2, 20);
  emulator.Feed("tle\x07");
  EXPECT_EQ(RowText(emulator, 0, 8), U"   ytle ");
}

TEST(ChildEmulatorTest, RepeatsWhatWasPrintedEvenAcrossPieces) {
  struct Case {
    std::vector<std::string> pieces;
    std::u32string row;
  };
  const Case cases[] = {
      {{"\x1b[3bab\x1b[2b"}, U"abbb  "},
      {{"\x1b[", "2b\x1b[2C", "x", "\x1b[", "2b"}, U"  xxx "},
      {{"\x1b]0;t\x07\x1b[2b\xff\x1b[b-\x1b[b"}, U"\uFFFD--   "},
      // libvterm passes over DEL and high bytes within a sequence, and carries out controls
      {{"\x1b[5\x7f"
        "b",
        "\x1b\x7f[b\x1b(\x1f[2b"},
       U"      "},
      // an escape broken off by another, with bytes passed over between, left libvterm in it
      {{"\x1b\x1b\x1f\x1b\xff.[", "b\xff[1b"}, U"\uFFFD[1b  "},
      {{"x\x1b[1;\x1b[2b", "5b"}, U"xxx5b "},
      {{"\x1b[1\xc3\xa9z\x1b[b"}, U"\uFFFDzz   "},
  };
  alarm(30);  // a loop in libvterm ends the run rather than hanging it
  for (const Case& test : cases) {
    ChildEmulator emulator(2, 6, true);
    for (const std::string& piece : test.pieces) emulator.Feed(piece);
    EXPECT_EQ(RowText(emulator, 0, 6), test.row);
  }
  alarm(0);
}

}  // namespace
}  // namespace kor
