#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/menu/menu_fixture.h"
#include "ui/menu/menu.h"

namespace kor {
namespace {

using test::kAppColours;
using test::kPullDownFrame;
using test::Snapshot;

struct Span {
  int x1, y1, x2, y2;
};

void ExpectSpan(const MenuPanel& panel, Span span) {
  EXPECT_EQ(panel.x1, span.x1);
  EXPECT_EQ(panel.y1, span.y1);
  EXPECT_EQ(panel.x2, span.x2);
  EXPECT_EQ(panel.y2, span.y2);
  EXPECT_EQ(panel.window.x1, span.x1);
  EXPECT_EQ(panel.window.y1, span.y1);
  EXPECT_EQ(panel.window.x2, span.x2);
  EXPECT_EQ(panel.window.y2, span.y2);
}

std::vector<std::string> Labels(const MenuPanel& panel) {
  std::vector<std::string> labels;
  for (const MenuEntry* entry = panel.first.get(); entry; entry = entry->next.get()) {
    labels.push_back(entry->label);
  }
  return labels;
}

using MenuBuildTest = test::MenuTest;

TEST_F(MenuBuildTest, TheApplicationsPanelsSpanTheirRectangles) {
  BuildAppMenu();
  ASSERT_FALSE(MenuError());
  ExpectSpan(Bar(), {1, 2, 80, 2});
  ExpectSpan(PullDown(0), {2, 3, 16, 8});
  ExpectSpan(PullDown(1), {9, 3, 20, 12});
  ExpectSpan(PullDown(2), {20, 3, 37, 10});
  EXPECT_TRUE(Bar().frameless);
  EXPECT_FALSE(Bar().window.framed);
  EXPECT_FALSE(PullDown(0).frameless);
  EXPECT_TRUE(PullDown(0).window.framed);
  EXPECT_EQ(Bar().header, " KorTools v1.00 ");
  EXPECT_EQ(PullDown(0).header, "");
  EXPECT_TRUE(menu->levels.empty());
  EXPECT_EQ(menu->active, nullptr);
}

TEST_F(MenuBuildTest, EntriesAreListedInTheOrderOfAddingWithTheirOwnCopies) {
  BuildAppMenu();
  EXPECT_EQ(Labels(Bar()), (std::vector<std::string>{" File ", " KorUtils ", " Mail "}));
  const MenuPanel& mail = PullDown(2);
  EXPECT_EQ(Labels(mail),
            (std::vector<std::string>{"KorMail  -scan", "KorMail  -toss", "KorNet -export",
                                      "KorNet -import", "BasePak", "KorLink"}));
  const MenuEntry* previous = nullptr;
  for (const MenuEntry* entry = mail.first.get(); entry; entry = entry->next.get()) {
    EXPECT_EQ(entry->prev, previous);
    EXPECT_TRUE(entry->selectable);
    EXPECT_EQ(entry->child, nullptr);
    previous = entry;
  }
  EXPECT_EQ(mail.last, previous);
  EXPECT_EQ(mail.first->key, 13u);
  EXPECT_EQ(mail.first->hotPos, 11);
  EXPECT_EQ(mail.first->help, "Scan message base for waiting echomail");
  EXPECT_EQ(mail.last->displayPos, 6);
  EXPECT_EQ(Bar().first->next->child.get(), &PullDown(1));
}

TEST_F(MenuBuildTest, TheFrameRecordHasNoShadowNoAnimationAndMappedColours) {
  ScreenSetDisplay(DisplayKind::Monochrome);
  BuildAppMenu();
  const WindowFrame& frame = PullDown(1).window;
  EXPECT_FALSE(frame.explode);
  EXPECT_FALSE(frame.shadow);
  EXPECT_FALSE(frame.sound);
  EXPECT_EQ(frame.explodeDelay, 15);
  EXPECT_EQ(frame.shadowStyle, 1);
  EXPECT_EQ(frame.frameAttr, MapAttrFor(DisplayKind::Monochrome, 0x0F));
  EXPECT_EQ(frame.windowAttr, MapAttrFor(DisplayKind::Monochrome, 0x0B));
  EXPECT_EQ(frame.headerAttr, MapAttrFor(DisplayKind::Monochrome, 0x0B));
  EXPECT_EQ(frame.shadowAttr, MapAttrFor(DisplayKind::Monochrome, 0x79));
  EXPECT_NE(frame.shadowAttr, 0x79);
}

// One panel at (x1, y1) with the given entries; width 0 leaves the width to the entries.
struct GeometryCase {
  const char* name;
  int x1, y1;
  PanelLayout layout;
  bool framed;
  int width;
  std::vector<std::pair<std::string, int>> entries;  // label, display position
  Span expected;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << c.name;
}

class MenuGeometryTest : public test::MenuTest,
                         public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(MenuGeometryTest, PanelsGrowWithTheirEntriesAndStopAtTheScreenEdge) {
  const GeometryCase& c = GetParam();
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(static_cast<std::uint8_t>(c.x1), static_cast<std::uint8_t>(c.y1), 0, c.layout,
               c.framed ? kPullDownFrame : kNoFrameChars, kAppColours, "");
  if (c.width) MenuSetPanelWidth(c.width);
  std::uint32_t key = 1;
  for (const auto& [label, pos] : c.entries) {
    MenuAddEntry(label, static_cast<std::uint8_t>(pos), 0, key++, "");
  }
  MenuEndPanel();
  ASSERT_FALSE(MenuError());
  ExpectSpan(Bar(), c.expected);
}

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

TEST_F(MenuBuildTest, ResetHighlightsTheFirstEntryOfEveryPanel) {
  BuildAppMenu();
  for (MenuPanel* panel : {&Bar(), &PullDown(0), &PullDown(1), &PullDown(2)}) {
    panel->current = panel->last;
  }
  MenuReset(menu.get());
  for (MenuPanel* panel : {&Bar(), &PullDown(0), &PullDown(1), &PullDown(2)}) {
    EXPECT_EQ(panel->current, panel->first.get());
  }
}

TEST_F(MenuBuildTest, AnEntryIsLinkedAfterTheCurrentOne) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 0, PanelLayout::Vertical, kPullDownFrame, kAppColours, "");
  MenuAddEntry("a", 1, 0, 1, "");
  MenuAddEntry("c", 3, 0, 3, "");
  Bar().current = Bar().first.get();
  MenuAddEntry("b", 2, 0, 2, "");
  MenuEndPanel();
  EXPECT_EQ(Labels(Bar()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Bar().current->label, "b");
  EXPECT_EQ(Bar().last->label, "c");
  EXPECT_EQ(Bar().last->prev, Bar().current);
}

TEST_F(MenuBuildTest, AHorizontalPanelGrowsToItsLastEntryOnly) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 2, 0, PanelLayout::Horizontal, kNoFrameChars, kAppColours, "");
  MenuAddEntry(" File ", 2, 0, 1, "");
  MenuAddEntry(" Mail ", 20, 0, 2, "");
  Bar().current = Bar().first.get();
  MenuAddEntry(" Far ", 40, 0, 3, "");  // linked before " Mail "
  MenuEndPanel();
  EXPECT_EQ(Bar().x2, 25);
  EXPECT_EQ(Bar().last->label, " Mail ");
}

TEST_F(MenuBuildTest, SetPanelWidthWithoutAMenuDoesNothing) {
  MenuSetPanelWidth(40);
  MenuAddEntry("x", 1, 0, 1, "");
  MenuEndPanel();
  EXPECT_FALSE(MenuError());
}

TEST_F(MenuBuildTest, EveryFailedAllocationLeavesTheMenuInert) {
  for (int allowed = 0;; ++allowed) {
    SCOPED_TRACE(allowed);
    MenuInit();
    MenuLimitAllocations(allowed);
    BuildAppMenu();
    if (!MenuError()) break;
    test::FillPattern();
    const std::vector<Cell> before = Snapshot();
    MenuReset(menu.get());
    MenuShow(menu.get());
    EXPECT_EQ(MenuChoose(menu.get(), lastChar), 0u);
    EXPECT_EQ(MenuLastCommand(), MenuCmdQuit);
    EXPECT_EQ(lastChar, 0);
    MenuErase(menu.get(), true);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(reads.empty());
    const MenuTree* kept = menu.get();
    MenuDispose(menu);
    EXPECT_EQ(menu.get(), kept);  // nothing is freed once the flag is set
    ASSERT_LT(allowed, 1000);
  }
}

TEST_F(MenuBuildTest, AFailedCreateGivesNoMenuAndTheRestDoesNothing) {
  MenuLimitAllocations(0);
  BuildAppMenu();
  EXPECT_TRUE(MenuError());
  EXPECT_EQ(menu, nullptr);
  MenuLimitAllocations(-1);
  EXPECT_EQ(MenuCreate({}, nullptr), nullptr);  // the flag stays set
  EXPECT_TRUE(MenuError());
}

}  // namespace
}  // namespace kor
