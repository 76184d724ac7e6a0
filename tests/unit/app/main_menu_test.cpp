#include "app/main_menu.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>

#include "app/launcher.h"
#include "app/utilities.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

class MainMenuTest : public test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    menu = BuildMainMenu();
  }
  void TearDown() override {
    MenuDispose(menu);
    // The menu must not have asked for a key when none was queued, so a key list has to end its
    // choice by itself.
    EXPECT_EQ(backend.StarvedReads(), 0);
  }

  // Returns the key of the entry and drops lastChar. The check for pending keys catches a choice
  // that ends too early, for example on a bar letter that should merely open a pull-down.
  std::uint32_t Choose(std::initializer_list<Key> keys) {
    backend.PushKeys(keys);
    std::uint8_t lastChar = 0;
    const std::uint32_t key = MenuChoose(menu.get(), lastChar);
    EXPECT_EQ(backend.PendingKeys(), 0u);
    return key;
  }

  std::unique_ptr<MenuTree> menu;
};

struct HotCase {
  char bar;
  char letter;
  std::uint32_t key;
  // Without the padding that fills the rest of the help row.
  const char* help;
};

// The bar's hot letter opens a pull-down; the entry's hot letter chooses it.
TEST_F(MainMenuTest, HotLettersChooseTheirItems) {
  const HotCase cases[] = {
      {'f', 'p', 33, "Setup KorTools"},
      {'F', 'a', 20, "About KorUtils"},
      {'f', 'S', 28, "Shell to DOS. Use EXIT to return from shell."},
      {'f', 'e', 27, "Exit KorUtils"},
      {'k', 'n', 24, "Nodify Korvan nodes"},
      {'K', 'k', 21, "Korvan user editor"},
      {'k', 'p', 22, "Korvan language editor"},
      {'k', 'm', 23, "Korvan menu editor"},
      {'k', 'd', 25, "Korvan file editor"},
      {'k', 'o', 17, "Korvan file base utility"},
      {'k', 'r', 19, "Korvan user base compactor"},
      {'k', 'g', 30, "Local logon to Korvan"},
      {'m', 's', 13, "Scan message base for waiting echomail"},
      {'M', 't', 14, "Toss echomail into message base"},
      {'m', 'e', 15, "Export netmail from message base"},
      {'m', 'i', 16, "Import netmail into message base"},
      {'m', 'b', 18, "Korvan message base compactor"},
      {'m', 'l', 29, "Korvan reply linker"},
  };
  for (const HotCase& c : cases) {
    MenuErase(menu.get(), true);
    EXPECT_EQ(Choose({static_cast<Key>(c.bar), static_cast<Key>(c.letter)}), c.key) << c.help;
    EXPECT_EQ(MenuLastCommand(), MenuCmd::Select);
    std::string help = c.help;
    help.resize(kScreenCols, ' ');
    EXPECT_EQ(test::RowText(25), help);
  }
}

// The two texts cover the full width of the rectangle, frame included: columns 2 to 16 for File
// make 15 characters.
struct SpanCase {
  char bar;
  Rect rect;
  const char* topRow;
  const char* firstRow;
};

TEST_F(MainMenuTest, PullDownsSpanTheirRectanglesWithCornersOnRowThree) {
  const SpanCase cases[] = {
      {'f',
       {2, 3, 16, 8},
       "\u2564\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
       "\u2550\u2550\u2550\u2564",
       "\u2502 Setup       \u2502"},
      {'k',
       {9, 3, 20, 12},
       "\u2564\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
       "\u2564",
       "\u2502 Nodify   \u2502"},
      {'m',
       {20, 3, 37, 10},
       "\u2564\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
       "\u2550\u2550\u2550\u2550\u2550\u2550\u2564",
       "\u2502 KorMail  -scan \u2502"},
  };
  for (const SpanCase& c : cases) {
    MenuErase(menu.get(), true);
    // Has to follow the erase, which would otherwise write the cells saved earlier over the new
    // pattern.
    test::FillPattern();
    const std::vector<Cell> before(ScreenCells().begin(), ScreenCells().end());
    // The letter opens the pull-down and Alt-Q ends the choice with it still open, ready to be
    // examined.
    Choose({static_cast<Key>(c.bar), AltLetterKey('q')});
    EXPECT_EQ(test::RowText(c.rect.y1, c.rect.x1, c.rect.x2), c.topRow);
    EXPECT_EQ(test::RowText(c.rect.y1 + 1, c.rect.x1, c.rect.x2), c.firstRow);
    EXPECT_EQ(test::RowText(c.rect.y2, c.rect.x1, c.rect.x1), "\u2558");
    EXPECT_EQ(test::RowText(c.rect.y2, c.rect.x2, c.rect.x2), "\u255B");
    EXPECT_EQ(test::AttrAt(c.rect.x1 + 1, c.rect.y1 + 1), 0x70) << "first entry highlighted";
    auto index = [](int col, int row) {
      return static_cast<std::size_t>((row - 1) * 80 + col - 1);
    };
    // The neighbouring cells must keep the pattern, which catches a panel drawn one cell too wide
    // or too high. For File they are (17, 4) at index 256 and (2, 9) at index 641.
    const std::size_t right = index(c.rect.x2 + 1, c.rect.y1 + 1);
    EXPECT_EQ(ScreenCells()[right], before[right]) << "nothing drawn right of the panel";
    const std::size_t below = index(c.rect.x1, c.rect.y2 + 1);
    EXPECT_EQ(ScreenCells()[below], before[below]) << "nothing drawn below the panel";
  }
}

TEST_F(MainMenuTest, BarIsLightCyanOnBlackWithTheHighlightOnFile) {
  Choose({AltLetterKey('q')});
  EXPECT_EQ(test::RowText(2, 1, 26), "  File   KorUtils   Mail  ");
  EXPECT_EQ(test::AttrAt(2, 2), 0x70);
  EXPECT_EQ(test::AttrAt(7, 2), 0x70);
  EXPECT_EQ(test::AttrAt(1, 2), 0x0B);
  EXPECT_EQ(test::AttrAt(9, 2), 0x0B);
  EXPECT_EQ(test::AttrAt(10, 2), 0x0E) << "hot letter K";
  // The bar's colour runs to the last column, far beyond its last label.
  EXPECT_EQ(test::AttrAt(80, 2), 0x0B);
}

}  // namespace
}  // namespace kor

namespace kor {
namespace {

// Every entry of a pull-down does exactly one thing: one of the program's own items or one
// utility; and every utility is on the menu once.
TEST_F(MainMenuTest, EveryItemKeyHasExactlyOneAction) {
  // Counts how often each item key occurs in the pull-downs, so that a key used by two entries is
  // noticed after the walk.
  std::map<std::uint32_t, int> onMenu;
  for (const MenuEntry* bar = menu->root->first.get(); bar; bar = bar->next.get()) {
    ASSERT_NE(bar->child, nullptr) << bar->label;
    for (const MenuEntry* e = bar->child->first.get(); e; e = e->next.get()) {
      const std::uint32_t key = e->key;
      ++onMenu[key];
      // Each comparison adds 0 or 1. A sum of 0 means an entry that does nothing, and 2 means that
      // a utility shares its key with one of the program's own items.
      const int actions = (key == kItemSetup) + (key == kItemAbout) + (key == kItemShell) +
                          (key == kItemExit) + (FindUtility(key) != nullptr);
      EXPECT_EQ(actions, 1) << e->label;
    }
  }
  for (const auto& [key, count] : onMenu) EXPECT_EQ(count, 1) << key;
  // The opposite direction: a utility added to the table but left off the menu fails here. The
  // map's count tells just whether the key is present; duplicates were ruled out above.
  for (const Utility& utility : Utilities()) {
    EXPECT_EQ(onMenu.count(utility.itemKey), 1u) << utility.label;
    EXPECT_FALSE(UtilityCommandLine(utility.itemKey).empty()) << utility.label;
  }
}

}  // namespace
}  // namespace kor
