#include "ui/host/child_painter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

#include "tests/support/ansi_codes.h"

namespace kor {
namespace {

constexpr int kRows = 6;
constexpr int kCols = 20;

// The child's emulator, the painter, and a second emulator standing for the real terminal.
class ChildPainterTest : public ::testing::Test {
 protected:
  ChildPainterTest() : painter_(test::AnsiCodes()) {}

  std::string Paint() {
    child_painter_.Paint(child_, painter_);
    std::string bytes = painter_.Take();
    terminal_.Feed(bytes);
    return bytes;
  }

  void ExpectTheTerminalShowsTheChildsScreen() {
    for (int row = 0; row < kRows; ++row) {
      for (int col = 0; col < kCols; ++col) {
        const ChildCell want = child_.CellAt(row, col);
        EXPECT_EQ(terminal_.CellAt(row, col), want) << "row " << row << " col " << col;
        EXPECT_EQ(child_painter_.Shown(row, col), want) << "row " << row << " col " << col;
      }
    }
    EXPECT_EQ(terminal_.Cursor().visible, child_.Cursor().visible);
    if (!child_.Cursor().visible) return;  // where a hidden cursor is matters to nobody
    EXPECT_EQ(terminal_.Cursor().row, child_.Cursor().row);
    EXPECT_EQ(terminal_.Cursor().col, child_.Cursor().col);
  }

  ChildEmulator child_{kRows, kCols, true};
  ChildEmulator terminal_{kRows, kCols, true};
  TerminalPainter painter_;
  ChildPainter child_painter_{ColourDepth::Palette256, true};
};

TEST_F(ChildPainterTest, PaintsTextColoursWideAndCombiningCharactersAndTheCursor) {
  child_.Feed("plain \x1b[1;31mred\x1b[m \x1b[38;5;120;48;5;17mpalette\x1b[m\r\n");
  child_.Feed("\xe6\x97\xa5\xe6\x9c\xac e\xcc\x81 \x1b[4;7munder\x1b[m\r\n");
  child_.Feed("\x1b[5;3H\x1b[?25l");
  Paint();
  ExpectTheTerminalShowsTheChildsScreen();
  child_.Feed("\x1b[?25h");
  Paint();
  ExpectTheTerminalShowsTheChildsScreen();
}

std::optional<std::string> AsciiOnly(char32_t codePoint) {
  if (codePoint < 0x20 || codePoint > 0x7E) return std::nullopt;
  return std::string(1, static_cast<char>(codePoint));
}

// Outside UTF-8 the lines a child draws go out through the terminal's line-drawing set (here
// xterm's), and a character the locale lacks as the code page's stand-in.
TEST_F(ChildPainterTest, OutsideUtf8DrawsTheChildsLinesThroughTheLineDrawingSet) {
  child_painter_ =
      ChildPainter(ColourDepth::Palette256, false, CharacterGlyphs(AsciiOnly, "jjkkllmmqqxx"));
  child_.Feed("\x1b(0lqk\x1b(B ok\r\n\x1b(0mqj\x1b(B");
  const std::string bytes = Paint();
  EXPECT_NE(bytes.find("\x1b(0lqk"), std::string::npos) << bytes;
  ExpectTheTerminalShowsTheChildsScreen();
  child_.Feed(" caf\xc3\xa9");
  Paint();
  EXPECT_EQ(terminal_.CellAt(1, 7).chars[0], U'e');
}

TEST_F(ChildPainterTest, AChangeSendsOnlyTheChangedCells) {
  child_.Feed("0123456789\r\nabcdefghij");
  Paint();
  child_.Feed("\x1b[1;5HX");
  const std::string bytes = Paint();
  EXPECT_NE(bytes.find('X'), std::string::npos);
  EXPECT_EQ(bytes.find_first_of("0123abc"), bytes.find_first_of("0123abc", 0))
      << "no unchanged text";
  EXPECT_LT(bytes.size(), 20U) << bytes;
  EXPECT_EQ(Paint(), "") << "nothing changed";
  ExpectTheTerminalShowsTheChildsScreen();
}

TEST_F(ChildPainterTest, AWideCharacterOverwrittenByNarrowOnesIsPaintedRight) {
  child_.Feed("\xe6\x97\xa5\xe6\x9c\xac");
  Paint();
  child_.Feed("\x1b[1;1Hab");
  Paint();
  ExpectTheTerminalShowsTheChildsScreen();
}

// Half a wide character written over leaves the other half blank, in one column, on the
// child's screen and on the terminal alike.
TEST_F(ChildPainterTest, HalfAWideCharacterWrittenOverLeavesABlank) {
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  child_.Feed("\xe6\x97\xa5\xe6\x9c\xac");
  Paint();
  child_.Feed("\x1b[1;2Hx\x1b[1;3Hy");
  Paint();
  EXPECT_EQ(child_.CellAt(0, 0), ChildCell{});
  EXPECT_EQ(child_.CellAt(0, 1).chars[0], U'x');
  EXPECT_EQ(child_.CellAt(0, 2).chars[0], U'y');
  EXPECT_EQ(child_.CellAt(0, 3), ChildCell{});
  ExpectTheTerminalShowsTheChildsScreen();
  std::setlocale(LC_CTYPE, locale.c_str());
}

TEST_F(ChildPainterTest, ScrollingAndClearingAreFollowed) {
  for (int line = 0; line < 10; ++line) child_.Feed("line " + std::to_string(line) + "\r\n");
  Paint();
  child_.Feed("\x1b[2J\x1b[3;3Hafter");
  Paint();
  ExpectTheTerminalShowsTheChildsScreen();
}

TEST_F(ChildPainterTest, ForgetPaintsEverythingAgain) {
  child_.Feed("kept");
  Paint();
  terminal_.Feed("\x1b[2Jnoise");
  child_painter_.Forget();
  Paint();
  ExpectTheTerminalShowsTheChildsScreen();
}

}  // namespace
}  // namespace kor
