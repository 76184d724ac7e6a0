// The child's screen as the emulator writes it into its grid: what a terminal shows after the
// child's bytes, read back cell by cell.
#include "ui/host/child_grid.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "ui/host/child_emulator.h"

namespace kor {
namespace {

std::string RowText(const ChildScreen& screen, int row) {
  std::string text;
  for (int col = 0; col < screen.Cols(); ++col) {
    const ChildCell cell = screen.CellAt(row, col);
    text += cell.width == 0 ? '>' : static_cast<char>(cell.chars[0] < 0x80 ? cell.chars[0] : '*');
  }
  return text;
}

std::vector<std::string> Rows(const ChildScreen& screen) {
  std::vector<std::string> rows;
  for (int row = 0; row < screen.Rows(); ++row) rows.push_back(RowText(screen, row));
  return rows;
}

struct ScreenCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> rows;  // 4 x 6
  friend void PrintTo(const ScreenCase& screenCase, std::ostream* out) { *out << screenCase.name; }
};

class GridScreenTest : public testing::TestWithParam<ScreenCase> {};

TEST_P(GridScreenTest, ShowsWhatATerminalShows) {
  ChildEmulator emulator(4, 6, true);
  emulator.Feed(GetParam().bytes);
  EXPECT_EQ(Rows(emulator), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, GridScreenTest,
    testing::Values(ScreenCase{"TextWrapsAndScrolls",
                               "abcdefgh\r\n2\r\n3\r\n4",
                               {"gh    ", "2     ", "3     ", "4     "}},
                    ScreenCase{"ARegionScrollsAlone",
                               "top\x1b[2;3r\x1b[2Ha\r\nb\r\nc\x1b[r\x1b[4Hlow",
                               {"top   ", "b     ", "c     ", "low   "}},
                    ScreenCase{"AReverseIndexScrollsTheRegionDown",
                               "1\r\n2\r\n3\r\n4\x1b[2;4r\x1b[2H\x1bM",
                               {"1     ", "      ", "2     ", "3     "}},
                    ScreenCase{"InsertAndDeleteCharacters",
                               "abcdef\x1b[1;2H\x1b[2@\x1b[2;1Habcdef\x1b[2;2H\x1b[2P",
                               {"a  bcd", "adef  ", "      ", "      "}},
                    ScreenCase{"InsertAndDeleteLines",
                               "1\r\n2\r\n3\r\n4\x1b[2H\x1b[L\x1b[4H\x1b[2M",
                               {"1     ", "      ", "2     ", "      "}},
                    ScreenCase{"ErasesToTheEndAndFromTheStart",
                               "abcdef\r\nabcdef\x1b[1;3H\x1b[K\x1b[2;3H\x1b[1K",
                               {"ab    ", "   def", "      ", "      "}},
                    ScreenCase{"ScrollsUpAndDownByCount",
                               "1\r\n2\r\n3\r\n4\x1b[2S\x1b[H\x1b[1T",
                               {"      ", "3     ", "4     ", "      "}},
                    ScreenCase{"TheAlternateScreenLeavesTheMainOne",
                               "main\x1b[?1049halt\x1b[?1049l",
                               {"main  ", "      ", "      ", "      "}},
                    ScreenCase{"ASelectiveEraseLeavesGuardedCells",
                               "ab\x1b[1\"qcd\x1b[0\"qef\x1b[?2J",
                               {"  cd  ", "      ", "      ", "      "}},
                    ScreenCase{"ADoubleWidthLineLosesItsRightHalf",
                               "abcdef\x1b#6",
                               {"abc   ", "      ", "      ", "      "}},
                    ScreenCase{"AScrollFarPastTheScreenBlanksIt",
                               "1\r\n2\x1b[99S",
                               {"      ", "      ", "      ", "      "}},
                    ScreenCase{"ALongLineWrapsAtTheMargin",
                               "abcdefghijklmnopq\x1b[2;3Hxyz",
                               {"abcdef", "ghxyzl", "mnopq ", "      "}},
                    ScreenCase{"TextAfterInsertModeIsInserted",
                               "abcdef\x1b[H\x1b[4hXYZ",
                               {"XYZabc", "      ", "      ", "      "}},
                    ScreenCase{"TextInTheLineDrawingSet",
                               "ab\x1b(0qqqq\x1b(Bc",
                               {"ab****", "c     ", "      ", "      "}},
                    ScreenCase{"TextWithoutWrapStaysInTheLastColumn",
                               "\x1b[?7labcdefghij",
                               {"abcdej", "      ", "      ", "      "}}),
    [](const testing::TestParamInfo<ScreenCase>& param) { return param.param.name; });

// A line blanked in a colour keeps that colour in the columns not written since, and a later
// blank in other colours replaces it from where it starts.
TEST(ChildGridTest, BlanksTakeThePensColoursAndKeepThemWhereNothingIsWritten) {
  ChildEmulator emulator(2, 8, true);
  emulator.Feed("\x1b[44m\x1b[2J\x1b[Hab\x1b[m\x1b[1;6H\x1b[K");
  for (int col = 0; col < 8; ++col) {
    const ChildColour bg = emulator.CellAt(0, col).bg;
    if (col < 5) {
      EXPECT_EQ(bg.kind, ChildColour::Kind::Indexed) << col;
      EXPECT_EQ(bg.index, 4) << col;
    } else {
      EXPECT_EQ(bg, ChildColour{}) << col;
    }
    EXPECT_EQ(emulator.CellAt(1, col).bg.index, 4) << col;
  }
  EXPECT_EQ(RowText(emulator, 0), "ab      ");
}

// Each line that scrolls off the top of the main screen, in order, without its trailing
// blanks; none from a region below the top, the alternate screen or part of a line's width.
TEST(ChildGridTest, LinesLeaveOnlyFromTheTopOfTheMainScreen) {
  ChildEmulator emulator(3, 6, true);
  std::vector<std::string> gone;
  emulator.OnLineGone([&](const ChildGrid::GoneLine& line) {
    std::string text(line.text);
    for (const ChildCell& cell : line.cells) text += static_cast<char>(cell.chars[0]);
    gone.push_back(text);
  });
  emulator.Feed("one\r\ntwo\r\n3\r\n4\r\n");
  EXPECT_EQ(gone, (std::vector<std::string>{"one", "two"}));
  emulator.Feed("\x1b[2;3r\x1b[3H\r\n\r\n\x1b[r");          // a region below the top
  emulator.Feed("\x1b[?69h\x1b[1;4s\x1b[3H\r\n\x1b[?69l");  // left and right margins
  emulator.Feed("\x1b[?1049h\r\n\r\n\r\n\r\n\x1b[?1049l");  // the alternate screen
  EXPECT_EQ(gone.size(), 2U);
  // Blanks in a colour are not trailing blanks.
  emulator.Feed("\x1b[H\x1b[2Kmark\x1b[41m\x1b[K\x1b[m\x1b[3H\r\n");
  ASSERT_EQ(gone.size(), 3U);
  EXPECT_EQ(gone[2], "mark  ");
}

// A screen made shorter keeps the cursor's line: the lines above go off its top (and are kept
// as gone), blank ones below it are dropped. A wider one gains blank columns.
TEST(ChildGridTest, AResizeKeepsTheCursorsLineAndWhatIsAboveIt) {
  ChildEmulator emulator(4, 4, true);
  int gone = 0;
  emulator.OnLineGone([&](const ChildGrid::GoneLine&) { ++gone; });
  emulator.Feed("1\r\n2\r\n3");
  emulator.Resize(2, 6);
  EXPECT_EQ(Rows(emulator), (std::vector<std::string>{"2     ", "3     "}));
  EXPECT_EQ(gone, 1);
  EXPECT_EQ(emulator.Cursor().row, 1);
  EXPECT_EQ(emulator.Cursor().col, 1);
  emulator.Resize(3, 3);
  EXPECT_EQ(Rows(emulator), (std::vector<std::string>{"2  ", "3  ", "   "}));
}

// A mark after a run of text combines with its last character, wherever the run wrapped.
TEST(ChildGridTest, AMarkCombinesWithTheLastCharacterOfTheText) {
  ChildEmulator emulator(3, 6, true);
  emulator.Feed("abcdefgh\xcc\x81");
  EXPECT_EQ(emulator.CellAt(1, 1).chars[0], U'h');
  EXPECT_EQ(emulator.CellAt(1, 1).chars[1], U'\u0301');
  EXPECT_EQ(emulator.Cursor().row, 1);
  EXPECT_EQ(emulator.Cursor().col, 2);
}

// Half of a wide character written over leaves the other half blank, as terminals show it.
TEST(ChildGridTest, AWideCharacterWithHalfWrittenOverShowsBlank) {
  const std::string locale = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  ChildEmulator emulator(3, 6, true);
  emulator.Feed("\xe4\xb8\x80\xe4\xb8\x80\r\nx\r\n\xe4\xb8\x80\xe4\xb8\x80\x1b[3;2Hy");
  const std::vector<std::string> rows = Rows(emulator);
  std::setlocale(LC_CTYPE, locale.c_str());
  EXPECT_EQ(rows, (std::vector<std::string>{"*>*>  ", "x     ", " y*>  "}));
}

TEST(ChildGridTest, AReverseScreenShowsEveryCellReversed) {
  ChildEmulator emulator(2, 4, true);
  emulator.Feed("a\x1b[7mb\x1b[m\x1b[?5h");
  EXPECT_TRUE(emulator.CellAt(0, 0).reverse);
  EXPECT_FALSE(emulator.CellAt(0, 1).reverse);
  EXPECT_TRUE(emulator.CellAt(1, 3).reverse);
  emulator.Feed("\x1b[?5l");
  EXPECT_FALSE(emulator.CellAt(0, 0).reverse);
}

// Whatever a caller asks, nothing is written or read outside the grid.
TEST(ChildGridTest, PlacesOutsideTheGridAreLeftAlone) {
  ChildGrid grid(2, 3);
  const std::uint32_t chars[] = {'a', 0};
  grid.Put(-1, 0, chars, 1, {}, false);
  grid.Put(0, 3, chars, 1, {}, false);
  grid.Put(1, 2, chars, 2, {}, false);  // a wide character at the last column
  grid.Erase({-5, 9, -5, 9}, false, {});
  grid.Put(0, 0, chars, 1, {}, false);
  grid.Scroll({-3, 7, -3, 7}, 1, 0, {});
  grid.Scroll({0, 2, 0, 3}, 0, -1, {});
  EXPECT_EQ(grid.CellAt(0, 0), ChildCell{});
  EXPECT_EQ(grid.CellAt(5, 5), ChildCell{});
  EXPECT_EQ(grid.CellAt(-1, 0), ChildCell{});
}

}  // namespace
}  // namespace kor
