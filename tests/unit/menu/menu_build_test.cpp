/*
 * Builds menus panel by panel and checks the resulting rectangles and entry links without running
 * a choice. The calls work on a panel under construction: MenuCreate, MenuAddPanel, an optional
 * MenuSetPanelWidth, the entries, then MenuEndPanel. The first panel added becomes the root, which
 * the fixture returns as Bar(). Columns and rows count from 1 and both corners are inclusive, so
 * an empty frameless row has an x2 one less than its x1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/menu/menu_fixture.h"
#include "ui/menu/menu.h"

namespace kor {
namespace {

using test::ExpectSpan;
using test::kPullDownFrame;
using test::kTestColours;
using test::Labels;
using test::Span;

using MenuBuildTest = test::MenuTest;

// One panel at (x1, y1) with the given entries; width 0 leaves the width to the entries.
struct GeometryCase {
  const char* name;
  int x1, y1;
  // Decides what a display position means: a row within a vertical panel, a column within a
  // horizontal one.
  PanelLayout layout;
  bool framed;
  int width;
  std::vector<std::pair<std::string, int>> entries;  // label, display position
  // Inclusive corners, compared with the panel's own rectangle and with its window's.
  Span expected;
};

// Found by GoogleTest through argument-dependent lookup, so it has to stay in the namespace of
// GeometryCase. It makes a failure show the case name instead of a dump of the struct.
void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuGeometryTest : public test::MenuTest,
                         public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(MenuGeometryTest, PanelsGrowWithTheirEntriesAndStopAtTheScreenEdge) {
  const GeometryCase& c = GetParam();
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(static_cast<std::uint8_t>(c.x1), static_cast<std::uint8_t>(c.y1), 0, c.layout,
               c.framed ? kPullDownFrame : kNoFrameChars, kTestColours, "");
  // Set before the entries are added, so that they meet a panel that already has its width and can
  // only widen it further.
  if (c.width) MenuSetPanelWidth(c.width);
  std::uint32_t key = 1;
  for (const auto& [label, pos] : c.entries) {
    MenuAddEntry(label, static_cast<std::uint8_t>(pos), 0, key++, "");
  }
  MenuEndPanel();
  // A build error would make the rectangle meaningless, so the test stops here before comparing
  // it.
  ASSERT_FALSE(MenuError());
  ExpectSpan(Bar(), c.expected);
}

// A framed vertical panel needs the longest label plus 4 columns: 14 + 4 = 18, so columns 20 to
// 37. Its last row is y1 + position + 1, as in 3 + 6 + 1 = 10. Without a frame both extras go:
// position 3 from row 5 ends at 5 + 3 - 1 = 7. A frameless horizontal panel ends with the entry,
// 20 + 6 - 1 = 25 for " Mail ". Results past the screen are cut: 70 + 24 - 1 = 93 becomes 80, 20 +
// 10 + 1 = 31 becomes 25. A 300-character label must not be reduced modulo 256, which would leave
// 44.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuGeometryTest,
    ::testing::Values(
        GeometryCase{"EmptyFramedVerticalIsFourByTwo",
                     10,
                     5,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {},
                     {10, 5, 13, 6}},
        GeometryCase{"EmptyFramelessHorizontalIsOneRow",
                     10,
                     5,
                     PanelLayout::Horizontal,
                     false,
                     0,
                     {},
                     {10, 5, 9, 5}},
        GeometryCase{"LongestLabelOf14AtColumn20",
                     20,
                     3,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {{"KorMail  -scan", 1}, {"BasePak", 2}},
                     {20, 3, 37, 6}},
        GeometryCase{"DisplayPosition6FromRow3ReachesRow10",
                     20,
                     3,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {{"a", 6}},
                     {20, 3, 24, 10}},
        GeometryCase{"ExtentsOnlyGrow",
                     20,
                     3,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {{"a long label", 6}, {"b", 1}},
                     {20, 3, 35, 10}},
        GeometryCase{"FramelessVerticalHasNoBorder",
                     5,
                     5,
                     PanelLayout::Vertical,
                     false,
                     0,
                     {{"abc", 1}, {"de", 3}},
                     {5, 5, 7, 7}},
        GeometryCase{"FramelessBarOfWidth80",
                     1,
                     2,
                     PanelLayout::Horizontal,
                     false,
                     80,
                     {{" File ", 2}, {" Mail ", 20}},
                     {1, 2, 80, 2}},
        GeometryCase{"HorizontalGrowsToItsLastEntry",
                     1,
                     2,
                     PanelLayout::Horizontal,
                     false,
                     0,
                     {{" File ", 2}, {" Mail ", 20}},
                     {1, 2, 25, 2}},
        GeometryCase{"HorizontalUsesTheLastEntryNotTheWidest",
                     1,
                     2,
                     PanelLayout::Horizontal,
                     false,
                     0,
                     {{" a very long one ", 30}, {"b", 2}},
                     {1, 2, 46, 2}},
        GeometryCase{"FramedHorizontal",
                     10,
                     4,
                     PanelLayout::Horizontal,
                     true,
                     0,
                     {{"x", 1}, {"y", 3}},
                     {10, 4, 15, 6}},
        GeometryCase{"CutAtTheRightEdge",
                     70,
                     3,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {{std::string(20, 'w'), 1}},
                     {70, 3, 80, 5}},
        GeometryCase{"CutAtTheBottomEdge",
                     10,
                     20,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {{"a", 10}},
                     {10, 20, 14, 25}},
        GeometryCase{
            "WidthCutAtTheRightEdge", 1, 2, PanelLayout::Horizontal, false, 200, {}, {1, 2, 80, 2}},
        GeometryCase{"LongLabelCannotWrapTheByte",
                     1,
                     2,
                     PanelLayout::Vertical,
                     true,
                     0,
                     {{std::string(300, 'w'), 1}},
                     {1, 2, 80, 4}}));

// Insertion follows the current entry, not the display position or the end of the list. The new
// entry becomes current, which is why successive additions normally come out in call order.
TEST_F(MenuBuildTest, AnEntryIsLinkedAfterTheCurrentOne) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 0, PanelLayout::Vertical, kPullDownFrame, kTestColours, "");
  MenuAddEntry("a", 1, 0, 1, "");
  MenuAddEntry("c", 3, 0, 3, "");
  // Steps back to "a" so that the next entry has to go into the middle of the list.
  Bar().current = Bar().first.get();
  MenuAddEntry("b", 2, 0, 2, "");
  MenuEndPanel();
  EXPECT_EQ(Labels(Bar()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Bar().current->label, "b");
  EXPECT_EQ(Bar().last->label, "c");
  // The backward link of "c" must be moved to "b" as well, or walking back would skip the new
  // entry.
  EXPECT_EQ(Bar().last->prev, Bar().current);
}

// Width is taken from the entry at the end of the list, so one inserted before it has no effect
// even when it reaches further right.
TEST_F(MenuBuildTest, AHorizontalPanelGrowsToItsLastEntryOnly) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 2, 0, PanelLayout::Horizontal, kNoFrameChars, kTestColours, "");
  MenuAddEntry(" File ", 2, 0, 1, "");
  MenuAddEntry(" Mail ", 20, 0, 2, "");
  Bar().current = Bar().first.get();
  MenuAddEntry(" Far ", 40, 0, 3, "");  // linked before " Mail "
  MenuEndPanel();
  // " Mail " ends at 20 + 6 - 1 = 25. " Far " would end at 40 + 5 - 1 = 44, but it is not last.
  EXPECT_EQ(Bar().x2, 25);
  EXPECT_EQ(Bar().last->label, " Mail ");
}

// No MenuCreate has run, so the fixture's menu is still null and no panel is under construction.
// The building calls must then return without raising the error flag.
TEST_F(MenuBuildTest, SetPanelWidthWithoutAMenuDoesNothing) {
  MenuSetPanelWidth(40);
  MenuAddEntry("x", 1, 0, 1, "");
  MenuEndPanel();
  EXPECT_FALSE(MenuError());
}

}  // namespace
}  // namespace kor
