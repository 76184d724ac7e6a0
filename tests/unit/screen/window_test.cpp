#include "ui/screen/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "sys/clock.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"

namespace kor {
namespace {

using test::AttrAt;
using test::RectText;
using test::RowText;
using Cells = std::vector<Cell>;
using WindowPtr = std::unique_ptr<FramedWindow>;

// Matches neither shadow style, so DrawnArea adds no strips for it.
constexpr int kNoShadow = -1;

using test::Snapshot;

// Column and row are 1-based: (1,2) is index 80.
Cell At(const Cells& cells, int col, int row) {
  return cells[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
}

bool Inside(const Rect& r, int col, int row) {
  return col >= r.x1 && col <= r.x2 && row >= r.y1 && row <= r.y2;
}

// The cells a window and its shadow are drawn on.
std::vector<Rect> DrawnArea(const Rect& w, int shadowStyle) {
  // The order matters to WindowRestoreTest: the window comes first, then the strip below it, then
  // the strip on its right.
  std::vector<Rect> area = {w};
  if (shadowStyle == 0) {
    area.push_back({w.x1 + 1, w.y2 + 1, w.x2 + 1, w.y2 + 1});
    area.push_back({w.x2 + 1, w.y1 + 1, w.x2 + 1, w.y2});
  } else if (shadowStyle == 1) {
    // This style reaches two columns past the window, the block style just one. For {20, 3, 53, 5}
    // the strip below is row 6, columns 22 to 55, and the one on the right is columns 54 and 55,
    // rows 4 and 5.
    area.push_back({w.x1 + 2, w.y2 + 1, w.x2 + 2, w.y2 + 1});
    area.push_back({w.x2 + 1, w.y1 + 1, w.x2 + 2, w.y2});
  }
  return area;
}

// The cells that differ between two screens outside the given area, the first few named.
std::string Differences(const Cells& a, const Cells& b, const std::vector<Rect>& except = {}) {
  std::ostringstream out;
  int count = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const bool skipped =
          std::ranges::any_of(except, [&](const Rect& r) { return Inside(r, col, row); });
      if (skipped || At(a, col, row) == At(b, col, row)) continue;
      // Counting goes on after the fifth cell, so seven differences give five positions and "and 2
      // more". Equal screens give an empty string, which is what the tests compare with.
      if (++count <= 5) out << "(" << col << "," << row << ") ";
    }
  }
  if (count > 5) out << "and " << count - 5 << " more";
  return out.str();
}

// Rows are joined by line breaks with none after the last, the form RectText results are compared
// in.
std::string Blank(int cols, int rows) {
  std::string text;
  for (int row = 0; row < rows; ++row)
    text += (row ? "\n" : "") + std::string(static_cast<std::size_t>(cols), ' ');
  return text;
}

void FillScreen(std::uint8_t ch, Attr attr) {
  for (int row = 1; row <= kScreenRows; ++row) ScreenWriteRepeat(1, row, ch, kScreenCols, attr);
}

class WindowTest : public test::ComponentTest {
 protected:
  void SetUp() override { ComponentTest::SetUp(); }
  void TearDown() override {
    WindowsInit();
    // The delay source that ExplodeTest sets captures the fixture, so it has to be gone before the
    // fixture is destroyed.
    ClockSetSources({}, {}, {});
  }

  static WindowPtr Make(const Rect& r, bool framed = true, bool clearOnShow = true,
                        bool keepContents = false, std::string_view header = {}) {
    WindowPtr win;
    EXPECT_TRUE(WindowMake(win, {.area = r,
                                 .framed = framed,
                                 .clearOnShow = clearOnShow,
                                 .keepContents = keepContents,
                                 .windowAttr = 0x1E,
                                 .frameAttr = 0x1F,
                                 .headerAttr = 0x1C,
                                 .header = header}));
    return win;
  }
};

TEST_F(WindowTest, InitSetsTheDefaults) {
  // Each setting is first given a value other than its default, so a setting that WindowsInit
  // forgot would show.
  WindowDefaults() = {true, 0, 0x70, true, 99, false};
  SetCurrentFrameChars({'+', '+', '+', '+', '-', '|'});
  WindowsInit();
  const WindowDefaultSettings& d = WindowDefaults();
  EXPECT_FALSE(d.shadow);
  EXPECT_EQ(d.shadowStyle, 1);
  EXPECT_EQ(d.shadowAttr, 0x07);
  EXPECT_FALSE(d.explode);
  EXPECT_EQ(d.explodeDelay, 15);
  EXPECT_TRUE(d.sound);
  EXPECT_EQ(CurrentFrameChars(), kDefaultFrameChars);
  EXPECT_EQ(CurrentWindow(), nullptr);
}

// shadowDefault is what the defaults ask for, and expectedShadow is what gets drawn: a shadow that
// does not fit on the screen is left out whole, not cut.
struct ShowCase {
  const char* name;
  Rect rect;
  bool framed;
  bool shadowDefault;
  std::uint8_t shadowStyle;
  bool keepContents;
  int expectedShadow;  // the style drawn, or kNoShadow
};

void PrintTo(const ShowCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowRestoreTest : public WindowTest, public ::testing::WithParamInterface<ShowCase> {};

// Over a screen where every cell differs, showing touches exactly the window and its shadow,
// and hiding gives every cell back.
TEST_P(WindowRestoreTest, ShowTouchesOnlyItsAreaAndHideGivesAllBack) {
  const ShowCase& c = GetParam();
  // The defaults have to be set before Make, because the new window already knows whether it has a
  // shadow, as the check before WindowShow proves.
  WindowDefaults().shadow = c.shadowDefault;
  WindowDefaults().shadowStyle = c.shadowStyle;
  test::FillPattern();
  const Cells before = Snapshot();
  WindowPtr win = Make(c.rect, c.framed, true, c.keepContents, " Title ");
  ASSERT_TRUE(win);
  EXPECT_EQ(win->frame.shadow, c.expectedShadow != kNoShadow);
  ASSERT_TRUE(WindowShow(win.get()));
  const Cells shown = Snapshot();
  const std::vector<Rect> area = DrawnArea(c.rect, c.expectedShadow);
  EXPECT_EQ(Differences(before, shown, area), "");
  // Starts at 1 to skip the window itself and look only at the shadow strips.
  for (std::size_t i = 1; i < area.size(); ++i) {
    const Rect& s = area[i];
    for (int row = s.y1; row <= s.y2; ++row) {
      for (int col = s.x1; col <= s.x2; ++col) {
        const Cell cell = At(shown, col, row);
        EXPECT_EQ(cell.attr, 0x07) << col << "," << row;
        // The block style replaces the characters, with 0xDF in the strip below and 0xDB in the
        // one on the right. The other style changes just the attribute and leaves the old
        // characters readable.
        const std::uint8_t block = i == 1 ? 0xDF : 0xDB;
        EXPECT_EQ(cell.ch, c.expectedShadow == 0 ? block : At(before, col, row).ch)
            << col << "," << row;
      }
    }
  }
  EXPECT_EQ(WindowHideTop(), win.get());
  EXPECT_EQ(Differences(before, Snapshot()), "");
}

// Cases come in pairs around the screen edge. The attribute shadow needs two free columns, so a
// right edge at 78 has one and 79 has none; the block shadow needs one, so 79 has it and 80 does
// not. A window ending on row 25 has no row left for either.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowRestoreTest,
    ::testing::Values(
        ShowCase{"FramedNoShadow", {10, 5, 30, 12}, true, false, 1, false, kNoShadow},
        ShowCase{"UnframedNoShadow", {10, 5, 30, 12}, false, false, 1, false, kNoShadow},
        ShowCase{"FramedAttributeShadow", {10, 5, 30, 12}, true, true, 1, false, 1},
        ShowCase{"FramedBlockShadow", {10, 5, 30, 12}, true, true, 0, false, 0},
        ShowCase{"UnframedAttributeShadow", {3, 2, 9, 4}, false, true, 1, false, 1},
        ShowCase{"UnframedBlockShadow", {3, 2, 9, 4}, false, true, 0, false, 0},
        ShowCase{"KeptContentsWithShadow", {40, 10, 60, 15}, true, true, 1, true, 1},
        ShowCase{"NodeWindow", {20, 3, 53, 5}, true, true, 1, false, 1},
        ShowCase{"AttributeShadowToTheLastCell", {60, 18, 78, 24}, true, true, 1, false, 1},
        ShowCase{"BlockShadowToTheLastCell", {60, 18, 79, 24}, true, true, 0, false, 0},
        ShowCase{"AttributeShadowAtColumn79", {60, 5, 79, 10}, true, true, 1, false, kNoShadow},
        ShowCase{"AttributeShadowAtColumn80", {60, 5, 80, 10}, true, true, 1, false, kNoShadow},
        ShowCase{"BlockShadowAtColumn80", {60, 5, 80, 10}, true, true, 0, false, kNoShadow},
        ShowCase{"ShadowAtRow25", {10, 20, 30, 25}, true, true, 1, false, kNoShadow},
        ShowCase{"FullScreen", {1, 1, 80, 25}, false, true, 1, false, kNoShadow}),
    [](const auto& param) { return param.param.name; });

TEST_F(WindowTest, NodeWindowCoversColumns20To55AndRows3To6) {
  FillScreen('.', 0x1F);
  WindowDefaults().shadow = true;
  WindowPtr win;
  ASSERT_TRUE(WindowMake(win, {.area = {20, 3, 53, 5},
                               .windowAttr = 0x0B,
                               .frameAttr = 0x0F,
                               .headerAttr = 0x0F,
                               .header = ""}));
  ASSERT_TRUE(WindowShow(win.get()));
  std::string rule;
  for (int i = 0; i < 32; ++i) rule += "\u2550";
  EXPECT_EQ(RectText({18, 2, 57, 7}), std::string(40, '.') + "\n" +             //
                                          "..\u2552" + rule + "\u2555....\n" +  //
                                          "..\u2502" + std::string(32, ' ') + "\u2502....\n" +
                                          "..\u2558" + rule + "\u255B....\n" +  //
                                          std::string(40, '.') + "\n" + std::string(40, '.'));
  EXPECT_EQ(AttrAt(20, 3), 0x0F);
  EXPECT_EQ(AttrAt(21, 4), 0x0B);
  int firstCol = kScreenCols, lastCol = 1, firstRow = kScreenRows, lastRow = 1;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (ScreenCellAt(col, row) == Cell{'.', 0x1F}) continue;
      firstCol = std::min(firstCol, col);
      lastCol = std::max(lastCol, col);
      firstRow = std::min(firstRow, row);
      lastRow = std::max(lastRow, row);
    }
  }
  EXPECT_EQ(firstCol, 20);
  EXPECT_EQ(lastCol, 55);
  EXPECT_EQ(firstRow, 3);
  EXPECT_EQ(lastRow, 6);
  EXPECT_EQ(AttrAt(21, 6), 0x1F);
  EXPECT_EQ(AttrAt(22, 6), 0x07);
  EXPECT_EQ(AttrAt(55, 3), 0x1F);
  EXPECT_EQ(AttrAt(55, 4), 0x07);
  WindowHideTop();
  for (int row = 1; row <= kScreenRows; ++row) EXPECT_EQ(RowText(row), std::string(80, '.'));
  for (int col = 20; col <= 55; ++col) EXPECT_EQ(AttrAt(col, 6), 0x1F) << col;
}

TEST_F(WindowTest, StackedWindowsComeOffInOrder) {
  test::FillPattern();
  // Entry i is the screen with i windows on it, so it must return when window i is hidden. Three
  // windows give four entries.
  std::vector<Cells> screens = {Snapshot()};
  WindowDefaults().shadow = true;
  std::vector<WindowPtr> wins;
  for (const Rect& r : {Rect{5, 3, 40, 15}, Rect{20, 8, 60, 20}, Rect{10, 12, 30, 22}}) {
    wins.push_back(Make(r, true, true, false, " W "));
    ASSERT_TRUE(WindowShow(wins.back().get()));
    EXPECT_EQ(CurrentWindow(), wins.back().get());
    screens.push_back(Snapshot());
  }
  for (int i = 2; i >= 0; --i) {
    EXPECT_EQ(WindowHideTop(), wins[static_cast<std::size_t>(i)].get());
    EXPECT_EQ(Differences(screens[static_cast<std::size_t>(i)], Snapshot()), "") << i;
  }
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(WindowHideTop(), nullptr);
}

TEST_F(WindowTest, ShowingTakesOverTextWindowAttributeAndCursor) {
  CursorSetShape(CursorShape::HalfBlock);
  WindowPtr win = Make({10, 5, 30, 12});
  // The shape changes between making and showing. HalfBlock is expected below, which shows that a
  // window takes its first cursor shape from the moment it is made.
  CursorSetShape(CursorShape::FullBlock);
  ASSERT_TRUE(WindowShow(win.get()));
  EXPECT_EQ(TextWindow(), (Rect{11, 6, 29, 11}));
  EXPECT_EQ(TextAttr(), 0x1E);
  EXPECT_EQ(CursorSave(), (CursorState{11, 6, CursorShape::HalfBlock}));
  // A window already on the stack cannot be shown again.
  EXPECT_FALSE(WindowShow(win.get()));
  EXPECT_FALSE(WindowShow(nullptr));
}

TEST_F(WindowTest, HidingRestoresTheStateOfTheMomentOfShowing) {
  WindowPtr win = Make({10, 5, 30, 12});
  // These values are set after Make and before WindowShow, so getting them back proves that the
  // state is saved on showing and not on making.
  TextWindowSet({2, 2, 60, 20});
  TextAttrSet(0x4E);
  CursorMove(7, 9);
  CursorSetShape(CursorShape::FullBlock);
  ASSERT_TRUE(WindowShow(win.get()));
  // All of this is changed while the window is up, so hiding has something to undo in each part of
  // the state.
  TextAttrSet(0x21);
  TextWindowSet({12, 7, 20, 9});
  CursorMove(15, 8);
  CursorSetShape(CursorShape::Underline);
  WindowHideTop();
  EXPECT_EQ(TextWindow(), (Rect{2, 2, 60, 20}));
  EXPECT_EQ(TextAttr(), 0x4E);
  EXPECT_EQ(CursorSave(), (CursorState{7, 9, CursorShape::FullBlock}));
}

TEST_F(WindowTest, KeptContentsComeBackWithTheCursor) {
  WindowPtr win = Make({10, 5, 30, 12}, true, true, true, " Keep ");
  ASSERT_TRUE(WindowShow(win.get()));
  ConsoleWrite("Hello\r\nthere");
  CursorSetShape(CursorShape::FullBlock);
  const std::string inside = RectText(win->inner);
  WindowHideTop();
  // Overwriting the screen makes sure that the text seen afterwards comes from the window's own
  // buffer.
  FillScreen('#', 0x07);
  ASSERT_TRUE(WindowShow(win.get()));
  EXPECT_EQ(RectText(win->inner), inside);
  EXPECT_EQ(RowText(6, 11, 15), "Hello");
  // "there" has five letters and starts at column 11, so the cursor returns to column 16 on the
  // window's second line.
  EXPECT_EQ(CursorSave(), (CursorState{16, 7, CursorShape::FullBlock}));
  EXPECT_EQ(RowText(5, 10, 30),
            "\u2552\u2550\u2550\u2550\u2550\u2550\u2550 Keep "
            "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2555");
}

TEST_F(WindowTest, ClearedWindowComesBackBlankWithTheCursorAtItsTopLeft) {
  WindowPtr win = Make({10, 5, 30, 12}, true, true, false);
  ASSERT_TRUE(WindowShow(win.get()));
  ConsoleWrite("Hello");
  CursorSetShape(CursorShape::FullBlock);
  WindowHideTop();
  ASSERT_TRUE(WindowShow(win.get()));
  EXPECT_EQ(RectText(win->inner), Blank(19, 6));
  // The position goes back to the top left, but the shape is still the one in use when the window
  // was hidden.
  EXPECT_EQ(CursorSave(), (CursorState{11, 6, CursorShape::FullBlock}));
}

TEST_F(WindowTest, WindowWithoutClearingShowsWhatLiesBeneathInsideItsFrame) {
  FillScreen('x', 0x07);
  // With neither clearing nor kept contents, only the frame is drawn and the 'x' cells inside it
  // stay.
  WindowPtr win = Make({10, 5, 14, 8}, true, false, false);
  ASSERT_TRUE(WindowShow(win.get()));
  EXPECT_EQ(RectText({9, 4, 15, 9}),
            "xxxxxxx\n"
            "x\u2552\u2550\u2550\u2550\u2555x\n"
            "x\u2502xxx\u2502x\n"
            "x\u2502xxx\u2502x\n"
            "x\u2558\u2550\u2550\u2550\u255Bx\n"
            "xxxxxxx");
}

struct FrameSizeCase {
  const char* name;
  Rect rect;
  bool framed;
};

void PrintTo(const FrameSizeCase& c, std::ostream* os) {
  *os << c.name;
}

class WindowFrameSizeTest : public WindowTest,
                            public ::testing::WithParamInterface<FrameSizeCase> {};

// A frame needs three columns and three rows, which leaves one cell inside: {10, 10, 12, 12} gives
// an inner area of just (11,11). Below that the request for a frame is dropped, the inner area is
// the whole rectangle, and the frame attribute becomes that of the window.
TEST_P(WindowFrameSizeTest, NarrowWindowsGetNoFrame) {
  const FrameSizeCase& c = GetParam();
  WindowPtr win = Make(c.rect, true);
  ASSERT_TRUE(win);
  EXPECT_EQ(win->frame.framed, c.framed);
  if (c.framed) {
    EXPECT_EQ(win->inner, (Rect{c.rect.x1 + 1, c.rect.y1 + 1, c.rect.x2 - 1, c.rect.y2 - 1}));
    EXPECT_EQ(win->frameChars, kDefaultFrameChars);
    EXPECT_EQ(win->frame.frameAttr, 0x1F);
  } else {
    EXPECT_EQ(win->inner, c.rect);
    EXPECT_EQ(win->frameChars, kBlankFrameChars);
    EXPECT_EQ(win->frame.frameAttr, win->frame.windowAttr);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, WindowFrameSizeTest,
                         ::testing::Values(FrameSizeCase{"TwoByTwo", {10, 10, 11, 11}, false},
                                           FrameSizeCase{"ThreeByTwo", {10, 10, 12, 11}, false},
                                           FrameSizeCase{"TwoByThree", {10, 10, 11, 12}, false},
                                           FrameSizeCase{"ThreeByThree", {10, 10, 12, 12}, true}),
                         [](const auto& param) { return param.param.name; });

TEST_F(WindowTest, TwoByTwoWindowShowsNoFrameCharacters) {
  FillScreen('.', 0x07);
  WindowPtr win = Make({10, 10, 11, 11}, true);
  ASSERT_TRUE(WindowShow(win.get()));
  // The window still covers its four cells with blanks, although there is no room for a frame.
  EXPECT_EQ(RectText({9, 9, 12, 12}), "....\n.  .\n.  .\n....");
  EXPECT_EQ(AttrAt(10, 10), 0x1E);
}

TEST_F(WindowTest, AttributesAreMappedForTheDisplay) {
  ScreenSetDisplay(DisplayKind::Monochrome);
  WindowDefaults().shadow = true;
  WindowDefaults().shadowAttr = 0x79;
  WindowPtr win = Make({10, 5, 30, 12});
  EXPECT_EQ(win->frame.windowAttr, MapAttrFor(DisplayKind::Monochrome, 0x1E));
  EXPECT_EQ(win->frame.frameAttr, MapAttrFor(DisplayKind::Monochrome, 0x1F));
  EXPECT_EQ(win->frame.headerAttr, MapAttrFor(DisplayKind::Monochrome, 0x1C));
  EXPECT_EQ(win->frame.shadowAttr, MapAttrFor(DisplayKind::Monochrome, 0x79));
  // The checks above would also hold if both sides mapped nothing, so these two make sure that the
  // attributes really changed.
  EXPECT_NE(win->frame.windowAttr, 0x1E);
  EXPECT_NE(win->frame.shadowAttr, 0x79);
}

// Frames start at column 10, so x2 sets the inner width: 19 gives eight columns between the
// corners.
struct HeaderCase {
  const char* name;
  int x2;
  const char* header;
  const char* topRow;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
  *os << c.name;
}

class DrawFrameTest : public WindowTest, public ::testing::WithParamInterface<HeaderCase> {};

// The room left over is split in two, and an odd column goes to the right. With x2 = 18 there are
// seven inner columns; " Ab " leaves three, so one rule character stands before it and two after.
// A header longer than the inner width loses its end, and with no inner width at all just the
// corners are drawn.
TEST_P(DrawFrameTest, HeaderIsCutAndCentredOnTheTopRow) {
  const HeaderCase& c = GetParam();
  test::FillPattern();
  const Cells before = Snapshot();
  DrawFrame(10, 5, c.x2, 8, 0x1F, 0x1C, c.header);
  EXPECT_EQ(RowText(5, 10, c.x2), c.topRow);
  EXPECT_EQ(Differences(before, Snapshot(), {{10, 5, c.x2, 8}}), "");
  // The comparison above skips the whole rectangle, so the cells inside the frame are checked
  // here: drawing a frame must not clear them.
  for (int row = 6; row <= 7; ++row) {
    for (int col = 11; col < c.x2; ++col) EXPECT_EQ(ScreenCellAt(col, row), At(before, col, row));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, DrawFrameTest,
    ::testing::Values(HeaderCase{"Centred", 19, " Ab ", "\u2552\u2550\u2550 Ab \u2550\u2550\u2555"},
                      HeaderCase{"OddRoomLeansLeft", 18, " Ab ",
                                 "\u2552\u2550 Ab \u2550\u2550\u2555"},
                      HeaderCase{"CutToTheInnerWidth", 19, "ABCDEFGHIJKL", "\u2552ABCDEFGH\u2555"},
                      HeaderCase{"Empty", 14, "", "\u2552\u2550\u2550\u2550\u2555"},
                      HeaderCase{"NoRoom", 11, "AB", "\u2552\u2555"}),
    [](const auto& param) { return param.param.name; });

TEST_F(WindowTest, DrawFrameUsesTheCurrentSetAndTheAttributes) {
  // The order is top left, bottom left, top right, bottom right, horizontal, vertical; the corners
  // go down the left side before the right.
  SetCurrentFrameChars({0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA});
  DrawFrame(2, 2, 6, 5, 0x1F, 0x1C, "xyz");
  EXPECT_EQ(RectText({2, 2, 6, 5}),
            "\u2554xyz\u2557\n"
            "\u2551   \u2551\n"
            "\u2551   \u2551\n"
            "\u255A\u2550\u2550\u2550\u255D");
  EXPECT_EQ(AttrAt(2, 2), 0x1F);
  EXPECT_EQ(AttrAt(3, 2), 0x1C);
  EXPECT_EQ(AttrAt(6, 4), 0x1F);
  EXPECT_EQ(AttrAt(3, 3), 0x07);
}

TEST_F(WindowTest, WindowKeepsTheFrameSetOfWhenItWasMade) {
  const FrameChars doubled = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  SetCurrentFrameChars(doubled);
  WindowPtr win = Make({2, 2, 6, 5});
  // The set is changed back before showing, so the double frame can only come from what the window
  // stored when it was made. Showing must not change the current set either.
  SetCurrentFrameChars(kDefaultFrameChars);
  ASSERT_TRUE(WindowShow(win.get()));
  EXPECT_EQ(RowText(2, 2, 6), "\u2554\u2550\u2550\u2550\u2557");
  EXPECT_EQ(CurrentFrameChars(), kDefaultFrameChars);
}

TEST_F(WindowTest, DisposeLeavesAShownWindowAlone) {
  WindowPtr win = Make({10, 5, 30, 12});
  ASSERT_TRUE(WindowShow(win.get()));
  // The call does nothing while the window is on the stack, so the pointer stays valid and the
  // window can be hidden and then disposed of.
  WindowDispose(win);
  ASSERT_NE(win, nullptr);
  EXPECT_TRUE(WindowIsShown(win.get()));
  WindowHideTop();
  EXPECT_FALSE(WindowIsShown(win.get()));
  WindowDispose(win);
  EXPECT_EQ(win, nullptr);
  // The pointer is already null here, which is allowed.
  WindowDispose(win);
  EXPECT_FALSE(WindowIsShown(nullptr));
}

TEST_F(WindowTest, MakingOverAShownWindowIsRefused) {
  WindowPtr win = Make({10, 5, 30, 12});
  FramedWindow* const shown = win.get();
  ASSERT_TRUE(WindowShow(shown));
  EXPECT_FALSE(WindowMake(win, {.area = {1, 1, 5, 5},
                                .windowAttr = 0x07,
                                .frameAttr = 0x07,
                                .headerAttr = 0x07,
                                .header = ""}));
  EXPECT_EQ(win.get(), shown);
  EXPECT_EQ(CurrentWindow(), shown);
}

TEST_F(WindowTest, RectanglesOffTheScreenOrInsideOutAreRefused) {
  for (const Rect& r : {Rect{0, 1, 5, 5}, Rect{1, 0, 5, 5}, Rect{6, 1, 5, 5}, Rect{1, 6, 5, 5},
                        Rect{1, 1, 256, 5}}) {
    WindowPtr win;
    EXPECT_FALSE(WindowMake(
        win, {.area = r, .windowAttr = 7, .frameAttr = 7, .headerAttr = 7, .header = ""}));
    EXPECT_EQ(win, nullptr);
  }
}

TEST_F(WindowTest, RemoveHidesAndDisposesTheCurrentWindow) {
  test::FillPattern();
  const Cells before = Snapshot();
  WindowDefaults().shadow = true;
  WindowPtr win = Make({10, 5, 30, 12});
  ASSERT_TRUE(WindowShow(win.get()));
  WindowRemove(win);
  EXPECT_EQ(win, nullptr);
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(Differences(before, Snapshot()), "");
  WindowRemove(win);
  // A window that was never shown is simply disposed of, without touching the stack.
  WindowPtr hidden = Make({1, 1, 3, 3});
  WindowRemove(hidden);
  EXPECT_EQ(hidden, nullptr);
}

// Three overlapping windows with shadows over a pattern; the bottom one holds text.
class CoveredWindowTest : public WindowTest {
 protected:
  static constexpr Rect kRects[] = {{5, 3, 40, 15}, {20, 8, 60, 20}, {10, 12, 30, 22}};
  static constexpr const char* kHeaders[] = {" Bottom ", " Middle ", " Top "};

  // The screen that showing fresh windows in the given order gives; called before Build.
  Cells Expected(const std::vector<int>& order) {
    // Each call starts from the same defaults and the same pattern as Build, so that the two
    // screens can be compared cell by cell.
    WindowsInit();
    WindowDefaults().shadow = true;
    test::FillPattern();
    std::vector<WindowPtr> shown;
    for (int i : order) {
      shown.push_back(Make(kRects[i], true, true, false, kHeaders[i]));
      WindowShow(shown.back().get());
      // Only the first rectangle holds text, as in Build; otherwise the window would look
      // different once it is in front.
      if (i == 0) ConsoleWrite("under it all");
    }
    Cells expected = Snapshot();
    // Takes the windows off while the vector still owns them; they are destroyed when the function
    // returns and must not be on the stack by then.
    while (WindowHideTop()) {
    }
    return expected;
  }

  // Shows bottom, middle and top in that order, so top is current at the end. It returns void
  // because ASSERT_TRUE needs a function without a result.
  void Build() {
    WindowsInit();
    WindowDefaults().shadow = true;
    test::FillPattern();
    base = Snapshot();
    // Taken before the first window, this is the state that must be back after the last one is
    // hidden.
    baseState = {TextWindow(), CursorSave(), TextAttr()};
    for (int i = 0; i < 3; ++i) {
      wins[i] = Make(kRects[i], true, true, false, kHeaders[i]);
      ASSERT_TRUE(WindowShow(wins[i].get()));
      if (i == 0) ConsoleWrite("under it all");
      // Each window gets a cursor position of its own, so a test can tell whose state came back
      // when the window above it went.
      if (i == 1) CursorMove(25, 12);
      if (i == 2) CursorMove(14, 16);
    }
  }

  Cells base;
  ScreenState baseState;
  WindowPtr wins[3];
  // These are names for the array's elements, not copies: WindowRemove(middle) sets wins[1] to
  // null.
  WindowPtr& bottom = wins[0];
  WindowPtr& middle = wins[1];
  WindowPtr& top = wins[2];
};

TEST_F(CoveredWindowTest, ToFrontOfTheCurrentWindowChangesNothing) {
  Build();
  const Cells before = Snapshot();
  // The window is already on top, so this counts as success without any change. A window that is
  // not shown, or null, gives false instead.
  EXPECT_TRUE(WindowToFront(top.get()));
  EXPECT_EQ(CurrentWindow(), top.get());
  EXPECT_EQ(Differences(before, Snapshot()), "");
  WindowPtr hidden = Make({1, 1, 5, 5});
  EXPECT_FALSE(WindowToFront(hidden.get()));
  EXPECT_FALSE(WindowToFront(nullptr));
}

TEST_F(CoveredWindowTest, ToFrontPutsACoveredWindowOnTopAndKeepsTheStackSound) {
  // The last number is the front window. Bringing bottom forward keeps the order of the other two,
  // which gives middle, top, bottom.
  const Cells all = Expected({1, 2, 0});
  const Cells middleAndTop = Expected({1, 2});
  const Cells middleOnly = Expected({1});
  Build();
  ASSERT_TRUE(WindowToFront(bottom.get()));
  EXPECT_EQ(CurrentWindow(), bottom.get());
  EXPECT_EQ(TextWindow(), bottom->inner);
  EXPECT_EQ(TextAttr(), bottom->frame.windowAttr);
  // The inner area starts at column 6, and the 12 characters take the cursor to 6 + 12 = 18.
  EXPECT_EQ(CursorCol(), 18);  // after "under it all"
  EXPECT_EQ(CursorRow(), 4);
  const Cells fronted = Snapshot();

  // Taking the windows off one by one gives the screens of the new order.
  EXPECT_EQ(Differences(all, fronted), "");
  EXPECT_EQ(WindowHideTop(), bottom.get());
  EXPECT_EQ(Differences(middleAndTop, Snapshot()), "");
  // Top is current again, and its cursor stands where Build left it, so the move must carry each
  // window's own cursor along and not just the cells.
  EXPECT_EQ(CursorSave(), (CursorState{14, 16, CursorShape::Underline}));
  EXPECT_EQ(WindowHideTop(), top.get());
  EXPECT_EQ(Differences(middleOnly, Snapshot()), "");
  EXPECT_EQ(CursorSave(), (CursorState{25, 12, CursorShape::Underline}));
  EXPECT_EQ(WindowHideTop(), middle.get());
  EXPECT_EQ(Differences(base, Snapshot()), "");
  // Middle is now the lowest window, so the state from before Build has to come back through it,
  // although bottom was the one that first saved it.
  EXPECT_EQ(TextWindow(), baseState.textWindow);
  EXPECT_EQ(CursorSave(), baseState.cursor);
  EXPECT_EQ(TextAttr(), baseState.textAttr);
  EXPECT_EQ(CurrentWindow(), nullptr);
}

TEST_F(CoveredWindowTest, ToFrontOfTheMiddleWindow) {
  // The window below middle stays in place and top moves down one, which gives bottom, top,
  // middle.
  const Cells all = Expected({0, 2, 1});
  const Cells bottomAndTop = Expected({0, 2});
  Build();
  ASSERT_TRUE(WindowToFront(middle.get()));
  EXPECT_EQ(Differences(all, Snapshot()), "");
  EXPECT_EQ(WindowHideTop(), middle.get());
  EXPECT_EQ(Differences(bottomAndTop, Snapshot()), "");
  EXPECT_EQ(WindowHideTop(), top.get());
  EXPECT_EQ(WindowHideTop(), bottom.get());
  EXPECT_EQ(Differences(base, Snapshot()), "");
}

TEST_F(CoveredWindowTest, ToFrontWithoutMemoryChangesNothing) {
  Build();
  const Cells before = Snapshot();
  const CursorState cursor = CursorSave();
  // Limit 0 fails the first allocation, and limit 1 lets one succeed and fails the next. In both
  // cases the stack, the screen and the cursor must be as they were.
  for (int limit : {0, 1}) {
    WindowLimitAllocations(limit);
    EXPECT_FALSE(WindowToFront(bottom.get())) << limit;
    EXPECT_EQ(CurrentWindow(), top.get());
    EXPECT_EQ(Differences(before, Snapshot()), "");
    EXPECT_EQ(CursorSave(), cursor);
  }
}

TEST_F(CoveredWindowTest, RemoveOfACoveredWindowBringsItForwardFirst) {
  const Cells bottomAndTop = Expected({0, 2});
  Build();
  // Afterwards neither the window nor its shadow may be left on the screen, and the two others
  // must still come off cleanly, down to the first pattern.
  WindowRemove(middle);
  EXPECT_EQ(middle, nullptr);
  EXPECT_EQ(CurrentWindow(), top.get());
  EXPECT_EQ(Differences(bottomAndTop, Snapshot()), "");
  EXPECT_EQ(WindowHideTop(), top.get());
  EXPECT_EQ(WindowHideTop(), bottom.get());
  EXPECT_EQ(Differences(base, Snapshot()), "");
}

TEST_F(CoveredWindowTest, RemoveOfACoveredWindowWithoutMemoryKeepsIt) {
  Build();
  const Cells before = Snapshot();
  WindowLimitAllocations(0);
  WindowRemove(middle);
  // WindowRemove returns nothing, so a pointer that is not null is how a caller sees that the
  // window is still there.
  ASSERT_NE(middle, nullptr);
  EXPECT_TRUE(WindowIsShown(middle.get()));
  EXPECT_EQ(CurrentWindow(), top.get());
  EXPECT_EQ(Differences(before, Snapshot()), "");
  // A limit of -1 lifts the restriction, and the same call then succeeds. The failed attempt must
  // therefore have left the window in a usable state.
  WindowLimitAllocations(-1);
  WindowRemove(middle);
  EXPECT_EQ(middle, nullptr);
}

TEST_F(WindowTest, MakeWithoutMemoryLeavesNothing) {
  WindowDefaults().shadow = true;
  // The record, the saved screen, the kept contents, the header and the shadow buffer.
  for (int limit = 0; limit < 5; ++limit) {
    WindowLimitAllocations(limit);
    WindowPtr win;
    EXPECT_FALSE(WindowMake(win, {.area = {10, 5, 30, 12},
                                  .keepContents = true,
                                  .windowAttr = 7,
                                  .frameAttr = 7,
                                  .headerAttr = 7,
                                  .header = " H "}))
        << limit;
    EXPECT_EQ(win, nullptr);
  }
  WindowLimitAllocations(5);
  WindowPtr win;
  EXPECT_TRUE(WindowMake(win, {.area = {10, 5, 30, 12},
                               .keepContents = true,
                               .windowAttr = 7,
                               .frameAttr = 7,
                               .headerAttr = 7,
                               .header = " H "}));
}

TEST_F(WindowTest, ShowWithoutMemoryChangesNothing) {
  test::FillPattern();
  const Cells before = Snapshot();
  const CursorState cursor = CursorSave();
  WindowPtr win = Make({10, 5, 30, 12});
  // Set after Make, so the window itself is complete and only the allocation that showing needs
  // can fail.
  WindowLimitAllocations(0);
  EXPECT_FALSE(WindowShow(win.get()));
  EXPECT_FALSE(WindowIsShown(win.get()));
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_EQ(Differences(before, Snapshot()), "");
  EXPECT_EQ(CursorSave(), cursor);
}

// The animation: each step is a centred rectangle, seen whenever it waits.
class ExplodeTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WindowDefaults().explode = true;
    WindowDefaults().explodeDelay = 20;
    // The third source stands in for the delay, so no real time passes. Each wait records its
    // length and the box drawn at that moment, which makes the steps of the animation visible to
    // the test.
    ClockSetSources({}, {}, [this](int ms) {
      delays.push_back(ms);
      steps.push_back(ChangedBox());
    });
    // ChangedBox compares with exactly this screen, so it has to be filled before a window is
    // shown.
    FillScreen('.', 0x07);
  }

  // The smallest rectangle holding every cell that differs from the dotted screen.
  static Rect ChangedBox() {
    // Starts inside out, so the first changed cell sets all four edges. With no changed cell it
    // stays {81, 26, 0, 0}.
    Rect box{kScreenCols + 1, kScreenRows + 1, 0, 0};
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        if (ScreenCellAt(col, row) == Cell{'.', 0x07}) continue;
        box = {std::min(box.x1, col), std::min(box.y1, row), std::max(box.x2, col),
               std::max(box.y2, row)};
      }
    }
    return box;
  }

  std::vector<int> delays;
  std::vector<Rect> steps;
};

// Edges may touch; only an equal rectangle is excluded. A step may therefore grow in one direction
// while the other has already reached its limit.
bool StrictlyInside(const Rect& small, const Rect& big) {
  return small.x1 >= big.x1 && small.y1 >= big.y1 && small.x2 <= big.x2 && small.y2 <= big.y2 &&
         small != big;
}

TEST_F(ExplodeTest, GrowsFromTheCentreAndShrinksBack) {
  const Rect outer{10, 5, 30, 12};
  const Cells before = Snapshot();
  WindowPtr plain = Make(outer);
  ASSERT_TRUE(plain->frame.explode);
  // Whether a window explodes is fixed when it is made, so plain keeps the animation and still,
  // made after this line, opens at once. The screen of still is what plain must look like when its
  // animation ends.
  WindowDefaults().explode = false;
  WindowPtr still = Make(outer);
  ASSERT_TRUE(WindowShow(still.get()));
  const Cells finished = Snapshot();
  WindowHideTop();

  ASSERT_TRUE(WindowShow(plain.get()));
  EXPECT_EQ(Differences(finished, Snapshot()), "");
  // Counted before hiding, because hiding adds its own steps to the same list.
  const std::size_t growSteps = steps.size();
  ASSERT_GE(growSteps, 3u);
  EXPECT_EQ(delays, std::vector<int>(growSteps, 20));
  EXPECT_EQ(backend.Tones().size(), growSteps);
  // The last wait comes before the window has its full size; the complete window is drawn after
  // it.
  EXPECT_TRUE(StrictlyInside(steps[growSteps - 1], outer));
  for (std::size_t i = 1; i < growSteps; ++i) EXPECT_TRUE(StrictlyInside(steps[i - 1], steps[i]));
  const Rect first = steps.front();
  // The margins on the two sides may differ by one, since an odd remainder cannot be split evenly.
  EXPECT_LE(std::abs((first.x1 - outer.x1) - (outer.x2 - first.x2)), 1);
  EXPECT_LE(std::abs((first.y1 - outer.y1) - (outer.y2 - first.y2)), 1);

  WindowHideTop();
  EXPECT_EQ(Differences(before, Snapshot()), "");
  // Shrinking repeats the growing steps backwards. With n growing steps, entry n equals entry n -
  // 1, and the last entry equals the first.
  ASSERT_EQ(steps.size(), 2 * growSteps);
  for (std::size_t i = 0; i < growSteps; ++i)
    EXPECT_EQ(steps[growSteps + i], steps[growSteps - 1 - i]);
}

TEST_F(ExplodeTest, SilentWithoutSoundAndOffForTinyWindows) {
  WindowDefaults().sound = false;
  WindowPtr win = Make({10, 5, 30, 12});
  ASSERT_TRUE(WindowShow(win.get()));
  EXPECT_FALSE(delays.empty());
  EXPECT_TRUE(backend.Tones().empty());
  WindowPtr tiny = Make({40, 5, 42, 6});
  // Three columns by two rows still explodes although it is too small for a frame, while the two
  // by two window does not.
  EXPECT_TRUE(tiny->frame.explode);  // three columns wide is enough
  WindowPtr dot = Make({40, 8, 41, 9});
  EXPECT_FALSE(dot->frame.explode);
}

TEST_F(WindowTest, InactiveFrameLookFollowsTheStack) {
  const FrameChars doubled = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  WindowPtr lower = Make({2, 2, 20, 10});
  // The inactive look is set on the window itself after it is made, and it is used only once
  // another window becomes current.
  lower->redrawInactive = true;
  lower->inactiveFrameChars = doubled;
  lower->inactiveFrameAttr = 0x08;
  ASSERT_TRUE(WindowShow(lower.get()));
  EXPECT_EQ(RowText(2, 2, 2), "\u2552");
  WindowPtr upper = Make({30, 2, 50, 10});
  ASSERT_TRUE(WindowShow(upper.get()));
  EXPECT_EQ(RowText(2, 2, 2), "\u2554");
  EXPECT_EQ(AttrAt(2, 2), 0x08);
  // Set while upper is already shown, this still takes effect as soon as lower is brought to the
  // front.
  upper->redrawInactive = true;
  upper->inactiveFrameChars = doubled;
  ASSERT_TRUE(WindowToFront(lower.get()));
  EXPECT_EQ(RowText(2, 2, 2), "\u2552");
  EXPECT_EQ(RowText(2, 30, 30), "\u2554");
  WindowHideTop();
  // Hiding lower makes upper current again, so its active frame has to come back.
  EXPECT_EQ(RowText(2, 30, 30), "\u2552");
  WindowHideTop();
  EXPECT_EQ(RowText(2, 2, 2), " ");
}

}  // namespace
}  // namespace kor
