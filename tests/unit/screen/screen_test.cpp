/*
 * Checks the text screen services against an in-memory backend: clipped writes, saved rectangles,
 * centred text, attribute mapping, console output, cursor, keys and mouse. ScreenTest hands its
 * backend to ScreenInit before each test, and the calls then share state such as the text window,
 * the text attribute and the cursor. Tests that look for stray writes fill the screen with a
 * pattern, take a snapshot and compare cells afterwards. Coordinates are 1-based; the screen calls
 * take the column first, while RowText takes the row first, and a snapshot is a flat list by rows.
 */
#include "ui/screen/screen.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"

namespace kor {
namespace {

using test::AttrAt;
using test::RowText;
using test::Snapshot;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ScreenInit(&backend); }
  void TearDown() override { EXPECT_EQ(backend.StarvedReads(), 0); }

  test::MemoryBackend backend;
};

TEST_F(ScreenTest, WriteStoresCharactersAndAttributeWithoutMovingTheCursor) {
  CursorMove(5, 5);
  ScreenWrite(3, 2, "Hello", 0x1E);
  EXPECT_EQ(RowText(2, 1, 9), "  Hello  ");
  EXPECT_EQ(AttrAt(3, 2), 0x1E);
  EXPECT_EQ(AttrAt(7, 2), 0x1E);
  EXPECT_EQ(AttrAt(8, 2), 0x07);
  EXPECT_EQ(CursorCol(), 5);
  EXPECT_EQ(CursorRow(), 5);
}

TEST_F(ScreenTest, RepeatAndAttributeChangeKeepTheirOwnParts) {
  ScreenWrite(1, 4, "abcdef", 0x07);
  ScreenWriteRepeat(2, 4, 0xCD, 3, 0x0F);
  // Column 4 is touched by both calls: it keeps the character of the repeat, which covers columns
  // 2 to 4, and takes the attribute of this change, which covers columns 4 to 6.
  ScreenChangeAttr(4, 4, 3, 0x70);
  EXPECT_EQ(RowText(4, 1, 6), "a\u2550\u2550\u2550ef");
  const Attr expected[] = {0x07, 0x0F, 0x0F, 0x70, 0x70, 0x70, 0x07};
  for (int col = 1; col <= 7; ++col) EXPECT_EQ(AttrAt(col, 4), expected[col - 1]) << col;
}

// The changed columns are given as they appear on the screen, after the cut, not as the text would
// run without it.
struct ClipCase {
  const char* name;
  int col, row;
  const char* text;
  int firstChanged;  // 0: nothing may change
  int lastChanged;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenClipTest : public ScreenTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ScreenClipTest, WritesAreCutAtTheScreenEdge) {
  const ClipCase& c = GetParam();
  test::FillPattern();
  const std::vector<Cell> before = Snapshot();
  ScreenWrite(c.col, c.row, c.text, 0x4F);
  const std::vector<Cell> after = Snapshot();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
      const bool inside =
          c.firstChanged && row == c.row && col >= c.firstChanged && col <= c.lastChanged;
      if (inside) {
        // The text index counts from the column asked for, even when that is off the screen.
        // LeftOfScreen starts at -2, so column 1 shows index 3, the 'd', and "abc" is lost.
        EXPECT_EQ(after[i].ch, c.text[col - c.col]) << col;
        EXPECT_EQ(after[i].attr, 0x4F);
      } else {
        EXPECT_EQ(after[i], before[i]) << "cell " << col << "," << row;
      }
    }
  }
}

// The clock text has 12 characters and would cover columns 70 to 81, so just its last blank is
// cut.
INSTANTIATE_TEST_SUITE_P(
    Edges, ScreenClipTest,
    ::testing::Values(ClipCase{"ClockAtColumn70", 70, 2, "10:32:23pm  ", 70, 80},
                      ClipCase{"LastCell", 80, 25, "xy", 80, 80},
                      ClipCase{"RowBelow", 1, 26, "abc", 0, 0},
                      ClipCase{"RowAbove", 1, 0, "abc", 0, 0},
                      ClipCase{"ColumnRight", 81, 3, "abc", 0, 0},
                      ClipCase{"LeftOfScreen", -2, 5, "abcdef", 1, 3}),
    [](const ::testing::TestParamInfo<ClipCase>& param) { return std::string(param.param.name); });

TEST_F(ScreenTest, RepeatAndAttributeChangeOutsideTheScreenChangeNothing) {
  test::FillPattern();
  const std::vector<Cell> before = Snapshot();
  ScreenWriteRepeat(1, 26, 'x', 80, 0x11);
  ScreenWriteRepeat(81, 1, 'x', 5, 0x11);
  ScreenChangeAttr(1, 0, 80, 0x11);
  ScreenChangeAttr(90, 10, 4, 0x11);
  EXPECT_EQ(Snapshot(), before);
  // Of the 20 characters asked for, only columns 78 to 80 exist.
  ScreenWriteRepeat(78, 10, 'x', 20, 0x11);
  EXPECT_EQ(RowText(10, 78, 80), "xxx");
}

TEST_F(ScreenTest, SaveAndRestoreGiveBackEveryCellOfTheRectangle) {
  test::FillPattern();
  const std::vector<Cell> before = Snapshot();
  const Rect rect{10, 5, 30, 12};
  auto saved = ScreenSaveRect(rect);
  ASSERT_TRUE(saved);
  // Two bytes a cell, character then attribute, for 21 columns and 8 rows: 336 bytes.
  ASSERT_EQ(saved->size(), 2u * 21 * 8);
  EXPECT_EQ((*saved)[0], ScreenCellAt(10, 5).ch);
  EXPECT_EQ((*saved)[1], ScreenCellAt(10, 5).attr);
  EXPECT_EQ((*saved)[2], ScreenCellAt(11, 5).ch);
  // Changing the whole screen, not just the rectangle, shows that the restore leaves the cells
  // outside it alone.
  for (int row = 1; row <= kScreenRows; ++row) ScreenWriteRepeat(1, row, ' ', 80, 0x10);
  ScreenRestoreRect(rect, *saved);
  const std::vector<Cell> after = Snapshot();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const std::size_t i = static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
      const bool inside = col >= 10 && col <= 30 && row >= 5 && row <= 12;
      EXPECT_EQ(after[i], (inside ? before[i] : Cell{' ', 0x10})) << col << "," << row;
    }
  }
}

TEST_F(ScreenTest, RectangleReachingPastTheEdgeRestoresOnlyWhatIsOnScreen) {
  test::FillPattern();
  const std::vector<Cell> before = Snapshot();
  const Rect rect{78, 24, 82, 26};  // a shadow at the corner
  auto saved = ScreenSaveRect(rect);
  ASSERT_TRUE(saved);
  // The buffer is sized for the full 5 x 3 rectangle, although just 3 x 2 of its cells are on the
  // screen.
  EXPECT_EQ(saved->size(), 2u * 5 * 3);
  ScreenWriteRepeat(78, 24, '#', 3, 0x70);
  ScreenWriteRepeat(78, 25, '#', 3, 0x70);
  ScreenRestoreRect(rect, *saved);
  EXPECT_EQ(Snapshot(), before);
}

struct CentreCase {
  Rect window;
  int line;
  const char* text;
  int col, row;
};

TEST_F(ScreenTest, CentredWriteStartsWhereTheFormulaPutsIt) {
  const CentreCase cases[] = {
      {{1, 1, 80, 25}, 11, "KorTools v1.00", 34, 11},
      {{1, 1, 80, 25}, 12, "Korvan v1.10g1 Utilities Menu", 27, 12},
      {{17, 10, 64, 20}, 2, "KorTools v1.00", 34, 11},
      {{11, 11, 69, 13}, 1, "Error encountered during call to external program", 16, 11},
      {{11, 8, 69, 19}, 13, " Esc:Exit  F1:Help  F10:Save and Exit ", 21, 20},
  };
  for (const CentreCase& c : cases) {
    ScreenInit(&backend);
    TextWindowSet(c.window);
    CursorMove(3, 3);
    WriteCentred(c.line, c.text, 0x17);
    const int length = static_cast<int>(std::string_view(c.text).size());
    EXPECT_EQ(RowText(c.row, c.col, c.col + length - 1), c.text) << c.text;
    // A blank just left of the text catches a start that is one column too early.
    EXPECT_EQ(ScreenCellAt(c.col - 1, c.row).ch, ' ') << c.text;
    EXPECT_EQ(AttrAt(c.col, c.row), 0x17);
    EXPECT_EQ(CursorCol(), 3);
  }
}

struct MapCase {
  Attr in;
  Attr blackWhite;
  Attr monochrome;
};

// The intensity bit alone does not decide the result: in black and white 0x0E becomes 0x0F, but
// 0x0B and 0x0D become 0x07. In monochrome the blink bit stays, as in 0x9E to 0x8F, and a coloured
// background may turn into reverse video, as in 0x4E to 0x70.
TEST(ColourMapTest, TablesForEachDisplay) {
  const MapCase cases[] = {
      {0x00, 0x00, 0x00}, {0x07, 0x07, 0x07}, {0x1F, 0x1F, 0x0F}, {0x1E, 0x1F, 0x0F},
      {0x70, 0x70, 0x70}, {0x7F, 0x7F, 0x70}, {0x34, 0x77, 0x70}, {0x0B, 0x07, 0x07},
      {0x4E, 0x7F, 0x70}, {0x10, 0x10, 0x70}, {0x9E, 0x9F, 0x8F}, {0xF0, 0xF0, 0xF0},
      {0x02, 0x07, 0x07}, {0x0D, 0x07, 0x07}, {0x0E, 0x0F, 0x0F}, {0x79, 0x77, 0x70},
  };
  for (const MapCase& c : cases) {
    EXPECT_EQ(MapAttrFor(DisplayKind::Colour, c.in), c.in);
    EXPECT_EQ(MapAttrFor(DisplayKind::BlackWhite, c.in), c.blackWhite) << int{c.in};
    EXPECT_EQ(MapAttrFor(DisplayKind::Monochrome, c.in), c.monochrome) << int{c.in};
  }
}

TEST_F(ScreenTest, MapAttrFollowsTheBackendsDisplay) {
  test::MemoryBackend mono(DisplayKind::Monochrome);
  ScreenInit(&mono);
  EXPECT_EQ(MapAttr(0x1F), 0x0F);
  // The screen goes back to the fixture's backend while mono, a local object, still exists.
  ScreenInit(&backend);
  EXPECT_EQ(MapAttr(0x1F), 0x1F);
}

TEST_F(ScreenTest, ConsoleOutputWrapsAndScrollsInsideTheTextWindow) {
  ScreenWriteRepeat(1, 4, '.', 80, 0x07);
  TextWindowSet({10, 5, 14, 7});
  TextAttrSet(0x1E);
  CursorMove(10, 5);
  // Sixteen letters fill the 5 x 3 window and leave one over. The 'p' scrolls "abcde" out at the
  // top and stands alone on the last row, so the cursor ends at column 11. Row 4 and column 9,
  // just outside the window, must not move.
  ConsoleWrite("abcdefghijklmnop");
  EXPECT_EQ(RowText(5, 10, 14), "fghij");
  EXPECT_EQ(RowText(6, 10, 14), "klmno");
  EXPECT_EQ(RowText(7, 10, 14), "p    ");
  EXPECT_EQ(AttrAt(14, 7), 0x1E);
  EXPECT_EQ(RowText(4, 9, 15), ".......");
  EXPECT_EQ(RowText(5, 9, 9), " ");
  EXPECT_EQ(CursorCol(), 11);
  EXPECT_EQ(CursorRow(), 7);
}

TEST_F(ScreenTest, LineBreaksMoveToTheNextLineStart) {
  CursorMove(1, 1);
  ConsoleWrite("first");
  ConsoleLineBreak();
  ConsoleWrite("second\r\nthird");
  EXPECT_EQ(RowText(1, 1, 6), "first ");
  EXPECT_EQ(RowText(2, 1, 6), "second");
  EXPECT_EQ(RowText(3, 1, 6), "third ");
  EXPECT_EQ(CursorCol(), 6);
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(ScreenTest, ConsoleTextReachesTheConsoleOnlyOutsideFullScreen) {
  TextAttrSet(0x0F);
  ConsoleWrite("\xFE one");
  backend.EnterFullScreen();
  // This text must be missing from the console output, which joins what was written before and
  // after full screen.
  ConsoleWrite("two");
  backend.LeaveFullScreen();
  TextAttrSet(NormalAttr());
  ConsoleLineBreak();
  EXPECT_EQ(backend.Console(), "\xFE one\r\n");
  EXPECT_EQ(backend.ConsoleAttrs().front(), 0x0F);
  EXPECT_EQ(backend.ConsoleAttrs().back(), 0x07);
}

TEST_F(ScreenTest, BellSoundsInsteadOfPrinting) {
  ConsoleWrite("\x07");
  EXPECT_EQ(backend.Tones().size(), 1u);
  EXPECT_EQ(ScreenCellAt(1, 1).ch, ' ');
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(ScreenTest, ClearTextWindowUsesTheTextAttributeAndHomesTheCursor) {
  test::FillPattern();
  TextWindowSet({5, 5, 8, 6});
  TextAttrSet(0x70);
  TextWindowClear();
  EXPECT_EQ(RowText(5, 5, 8), "    ");
  EXPECT_EQ(AttrAt(8, 6), 0x70);
  EXPECT_NE(AttrAt(9, 6), 0x70);
  EXPECT_EQ(CursorCol(), 5);
  EXPECT_EQ(CursorRow(), 5);
}

TEST_F(ScreenTest, TextColourKeepsTheBackground) {
  TextAttrSet(0x17);
  TextColourSet(15);
  EXPECT_EQ(TextAttr(), 0x1F);
  TextAttrSet(0x9C);
  TextColourSet(15);
  // The result drops the high bit of 0x9C as well: 0x10 remains of the background, and 15 is added
  // to give 0x1F.
  EXPECT_EQ(TextAttr(), 0x1F);
}

TEST_F(ScreenTest, CursorSaveAndRestoreCoverPositionAndShape) {
  CursorMove(12, 7);
  CursorSetShape(CursorShape::HalfBlock);
  const CursorState saved = CursorSave();
  CursorMove(1, 1);
  CursorSetShape(CursorShape::Hidden);
  CursorRestore(saved);
  EXPECT_EQ(CursorCol(), 12);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorGetShape(), CursorShape::HalfBlock);
}

TEST_F(ScreenTest, BreakKeyEndsThroughTheHandlerWhileTheCheckIsOn) {
  int stops = 0;
  ScreenSetBreakHandler([&] { ++stops; });
  // ReadKey takes the break out of the queue, runs the handler and goes on to the next key, so one
  // call returns 'a'.
  backend.PushKeys({kKeyBreak, 'a'});
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(stops, 1);
  backend.PushKeys({kKeyBreak});
  // KeyPressed handles a break too: it runs the handler, and with no other key queued it reports
  // none.
  EXPECT_FALSE(KeyPressed());
  EXPECT_EQ(stops, 2);
}

TEST_F(ScreenTest, BreakKeyArrivesAsKeyZeroWhileTheCheckIsOff) {
  int stops = 0;
  ScreenSetBreakHandler([&] { ++stops; });
  // With the check off the break is an ordinary key: KeyPressed sees it, ReadKey returns it and
  // the handler stays unused.
  BreakCheckSet(false);
  backend.PushKeys({kKeyBreak});
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), kKeyBreak);
  EXPECT_EQ(stops, 0);
}

TEST_F(ScreenTest, KeyPressedKeepsTheKeyForTheNextRead) {
  EXPECT_FALSE(KeyPressed());
  backend.PushKeys({kKeyF1, 'x'});
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), kKeyF1);
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(ScreenTest, WaitingForAKeyPresentsTheScreenFirst) {
  ScreenWrite(1, 1, "shown", 0x1F);
  CursorMove(4, 2);
  backend.PushKeys({'k'});
  // Nothing in the test presents the screen by itself, so the frame checked below has to come from
  // this call.
  ReadKey();
  ASSERT_EQ(backend.LastFrame().size(), 80u * 25);
  EXPECT_EQ(backend.LastFrame()[0], (Cell{'s', 0x1F}));
  EXPECT_EQ(backend.LastCursor().col, 4);
}

TEST_F(ScreenTest, SelectedSurfaceTakesTheWritesAndClipsAtItsOwnEdge) {
  std::array<Cell, 6> page{};
  const std::vector<Cell> before = Snapshot();
  ScreenSelectSurface(page, 3, 2);
  // Row 2, column 2 of the 3 x 2 surface is index 1 * 3 + 1 = 4, so 'a' and 'b' fill the last two
  // cells and "cd" is cut. The array must outlive the selection, which ends at ScreenSelectScreen.
  ScreenWrite(2, 2, "abcd", 0x31);
  EXPECT_EQ(ScreenCellAt(3, 2).ch, 'b');
  ScreenSelectScreen();
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(page[4], (Cell{'a', 0x31}));
  EXPECT_EQ(page[5], (Cell{'b', 0x31}));
  EXPECT_EQ(page[3], Cell{});
}

TEST_F(ScreenTest, MouseStaysInvisibleUntilInstalled) {
  MouseShow();
  EXPECT_FALSE(Mouse().visible);
  // The installed flag is set by hand, because showing the mouse has no effect without it.
  Mouse().installed = true;
  MouseShow();
  EXPECT_TRUE(Mouse().visible);
  MouseHide();
  EXPECT_FALSE(Mouse().visible);
}

}  // namespace
}  // namespace kor
