#include "ui/host/scrollback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kor {
namespace {

std::vector<ChildCell> CellsOf(const std::u32string& text) {
  std::vector<ChildCell> cells;
  for (const char32_t ch : text) {
    ChildCell cell;
    cell.chars = {ch};
    cells.push_back(cell);
  }
  return cells;
}

std::u32string TextOf(const std::vector<ChildCell>& cells) {
  std::u32string text;
  for (const ChildCell& cell : cells) text += cell.width == 0 ? U'|' : cell.chars[0];
  return text;
}

TEST(ScrollbackTest, KeepsTheLastLinesUpToItsCap) {
  Scrollback lines(3);
  for (const char32_t* text : {U"one", U"two", U"three", U"four", U"five"}) {
    lines.Add(CellsOf(text));
  }
  ASSERT_EQ(lines.Size(), 3U);
  EXPECT_EQ(TextOf(lines.Line(0, 5)), U"three");
  EXPECT_EQ(TextOf(lines.Line(2, 5)), U"five ");
  EXPECT_EQ(TextOf(lines.Line(3, 4)), U"    ");  // past the last: blanks
}

TEST(ScrollbackTest, TheDefaultCapHoldsAThousandLinesAndMore) {
  Scrollback lines;
  for (char32_t n = 0; n < 5000; ++n)
    lines.Add(CellsOf(U"line " + std::u32string(1, U'0' + n % 10)));
  EXPECT_GE(lines.Size(), 1000U);
  EXPECT_EQ(lines.Size(), lines.Cap());
}

// Colours, marks and wide characters come back cell for cell, the line cut or padded to
// the width asked for.
TEST(ScrollbackTest, ReadsBackColoursMarksAndWideCharacters) {
  std::vector<ChildCell> cells = CellsOf(U"ab\u4E2D cd");
  cells[0].fg = {.kind = ChildColour::Kind::Indexed, .index = 1};
  cells[1].bg = {.kind = ChildColour::Kind::Rgb, .red = 10, .green = 20, .blue = 30};
  cells[1].bold = true;
  cells[1].reverse = true;
  cells[2].width = 2;
  cells[3].chars = {0};
  cells[3].width = 0;
  cells[5].underline = true;
  cells[5].blink = true;
  cells[6].chars = {U'd', U'\u0301'};
  Scrollback lines(1);
  lines.Add(cells);
  const std::vector<ChildCell> back = lines.Line(0, 10);
  ASSERT_EQ(back.size(), 10U);
  for (std::size_t col = 0; col < cells.size(); ++col) {
    if (cells[col].width == 0) {
      EXPECT_EQ(back[col].width, 0) << col;
      continue;
    }
    EXPECT_EQ(back[col], cells[col]) << "column " << col;
  }
  EXPECT_EQ(back[7], ChildCell{});
  EXPECT_EQ(TextOf(lines.Line(0, 3)), U"ab\u4E2D");  // no room for the right half
}

// Text with attribute runs, not cells: a plain line of 80 characters takes a fraction of what
// its cells would.
TEST(ScrollbackTest, StoresLinesCompactly) {
  Scrollback lines(100);
  const std::size_t empty = lines.Bytes();
  for (int n = 0; n < 100; ++n) lines.Add(CellsOf(std::u32string(80, U'x')));
  const std::size_t perLine = (lines.Bytes() - empty) / 100;
  EXPECT_LT(perLine, 80 * sizeof(ChildCell) / 10);
  EXPECT_GE(perLine, 80U);
}

TEST(ScrollbackTest, TrailingBlanksAreNotKept) {
  Scrollback lines(2);
  lines.Add(CellsOf(std::u32string(500, U' ')));
  lines.Add(CellsOf(U"x"));
  EXPECT_LT(lines.Bytes(), sizeof lines + 2 * 200);
  EXPECT_EQ(TextOf(lines.Line(0, 3)), U"   ");
}

// A line of plain text in one look is kept as the same line of cells would be, the room of the
// oldest line taken once the cap is reached.
TEST(ScrollbackTest, PlainTextIsKeptAsItsCellsAre) {
  ChildCell look;
  look.fg = {.kind = ChildColour::Kind::Indexed, .index = 3};
  look.underline = true;
  const std::string texts[] = {"abc def", "x   ", "", "  "};
  for (const std::string& text : texts) {
    for (const ChildCell& shown : {look, ChildCell{}}) {
      Scrollback asText(2);
      Scrollback asCells(2);
      for (int i = 0; i < 3; ++i) {
        std::vector<ChildCell> cells(text.size(), shown);
        for (std::size_t col = 0; col < text.size(); ++col) {
          cells[col].chars = {static_cast<char32_t>(text[col])};
        }
        asText.AddText(text, shown);
        asCells.Add(cells);
      }
      ASSERT_EQ(asText.Size(), asCells.Size());
      for (std::size_t line = 0; line < asText.Size(); ++line) {
        EXPECT_EQ(asText.Line(line, 9), asCells.Line(line, 9)) << '"' << text << '"';
      }
    }
  }
}

}  // namespace
}  // namespace kor
