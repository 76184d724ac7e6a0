#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/app/main_menu_fixture.h"
#include "ui/menu/menu.h"

namespace kor {
namespace {

using test::ExpectSpan;
using test::Labels;
using test::Snapshot;

using MainMenuBuildTest = test::MainMenuChoiceTest;

TEST_F(MainMenuBuildTest, TheApplicationsPanelsSpanTheirRectangles) {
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

TEST_F(MainMenuBuildTest, EntriesAreListedInTheOrderOfAddingWithTheirOwnCopies) {
  BuildAppMenu();
  EXPECT_EQ(Labels(Bar()), (std::vector<std::string>{" File ", " KorUtils ", " Mail "}));
  const MenuPanel& mail = PullDown(2);
  EXPECT_EQ(Labels(mail),
            (std::vector<std::string>{"KorMail  -scan", "KorMail  -toss", "KorNet -export",
                                      "KorNet -import", "BasePak", "KorLink"}));
  // Walks the list forwards while checking each back link, so a new entry must be joined in both
  // directions and become the panel's last.
  const MenuEntry* previous = nullptr;
  for (const MenuEntry* entry = mail.first.get(); entry; entry = entry->next.get()) {
    EXPECT_EQ(entry->prev, previous);
    EXPECT_TRUE(entry->selectable);
    EXPECT_EQ(entry->child, nullptr);
    previous = entry;
  }
  EXPECT_EQ(mail.last, previous);
  EXPECT_EQ(mail.first->key, 13u);
  // Positions in a label count from 1: in "KorMail  -scan" the hot letter s is the 11th character,
  // after two blanks and the dash.
  EXPECT_EQ(mail.first->hotPos, 11);
  EXPECT_EQ(mail.first->help, "Scan message base for waiting echomail");
  EXPECT_EQ(mail.last->displayPos, 6);
  EXPECT_EQ(Bar().first->next->child.get(), &PullDown(1));
}

TEST_F(MainMenuBuildTest, TheFrameRecordHasNoShadowNoAnimationAndMappedColours) {
  // The display kind is set before building because the frame record stores colours already
  // mapped.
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
  // Shows that monochrome mapping really changes this colour; otherwise the checks above would
  // pass with no mapping at all.
  EXPECT_NE(frame.shadowAttr, 0x79);
}

TEST_F(MainMenuBuildTest, ResetHighlightsTheFirstEntryOfEveryPanel) {
  BuildAppMenu();
  for (MenuPanel* panel : {&Bar(), &PullDown(0), &PullDown(1), &PullDown(2)}) {
    panel->current = panel->last;
  }
  MenuReset(menu.get());
  for (MenuPanel* panel : {&Bar(), &PullDown(0), &PullDown(1), &PullDown(2)}) {
    EXPECT_EQ(panel->current, panel->first.get());
  }
}

TEST_F(MainMenuBuildTest, EveryFailedAllocationLeavesTheMenuInert) {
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
    EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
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

TEST_F(MainMenuBuildTest, AFailedCreateGivesNoMenuAndTheRestDoesNothing) {
  MenuLimitAllocations(0);
  BuildAppMenu();
  EXPECT_TRUE(MenuError());
  EXPECT_EQ(menu, nullptr);
  // Takes the allowance off zero, so the next create can fail only because of the flag.
  MenuLimitAllocations(-1);
  EXPECT_EQ(MenuCreate({}, nullptr), nullptr);  // the flag stays set
  EXPECT_TRUE(MenuError());
}

}  // namespace
}  // namespace kor
