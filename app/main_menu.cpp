#include "app/main_menu.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "app/about_box.h"
#include "app/item_keys.h"
#include "app/launcher.h"
#include "app/node_prompt.h"
#include "product/product.h"
#include "app/screen_saver.h"
#include "app/setup_screen.h"
#include "app/utilities.h"

namespace kor {
namespace {

using enum Colour;

struct ItemRow {
  const char* label;
  // A column for an entry of the bar, a row for an entry of a pull-down.
  std::uint8_t displayPos;
  // Counts from 1 within the label, blanks included: 2 in " File " is the F. Setup uses 5, its p,
  // because Shell already has the S.
  std::uint8_t hotPos;
  std::uint32_t key;
  const char* help;
};

// clang-format off
constexpr ItemRow kFileItems[] = {
    {"Setup",       1, 5, kItemSetup, "Setup KorTools"},
    {"About",       2, 1, kItemAbout, "About KorUtils"},
    {"Shell Alt-S", 3, 1, kItemShell, "Shell to DOS. Use EXIT to return from shell."},
    {"Exit  Alt-Q", 4, 1, kItemExit, "Exit KorUtils"},
};
// clang-format on

// A bar entry's pull-down holds either the program's own items or utilities.
struct BarRow {
  ItemRow entry;
  std::span<const ItemRow> items;
  std::optional<PullDown> utilities;
};

const BarRow kBar[] = {
    {{" File ", 2, 2, kBarFile, "Setup, About, Shell, Exit"}, kFileItems, std::nullopt},
    {{" KorUtils ", 9, 2, kBarKorUtils, "Nodify, KorEd, Dirax, Phrasely, KorMenu"},
     {},
     PullDown::KorUtils},
    {{" Mail ", 20, 2, kBarMail, "Pack, Unpack"}, {}, PullDown::Mail},
};

constexpr MenuColours kColours = {
    .frame = MakeAttr(White, Black),
    .header = MakeAttr(LightCyan, Black),
    .body = MakeAttr(LightCyan, Black),
    .highlight = MakeAttr(Black, LightGray),
    .hot = MakeAttr(Yellow, Black),
    .help = MakeAttr(White, Black),
    .unselectable = MakeAttr(Cyan, Black),
    .shadow = MakeAttr(LightBlue, LightGray),
};
// The top corners join the double line drawn across row 3 under the bar.
constexpr FrameChars kPullDownFrame = {0xD1, 0xD4, 0xD1, 0xBE, 0xCD, 0xB3};
constexpr std::uint8_t kHelpRow = 25;

void AddItem(const ItemRow& item) {
  MenuAddEntry(item.label, item.displayPos, item.hotPos, item.key, item.help);
}

// The entries of a bar entry's pull-down, top to bottom.
std::vector<ItemRow> PullDownItems(const BarRow& bar) {
  std::vector<ItemRow> items(bar.items.begin(), bar.items.end());
  for (const Utility& u : Utilities()) {
    // An empty optional equals no pull-down, so the File entry, which has nullopt, collects no
    // utilities.
    if (u.pullDown == bar.utilities)
      items.push_back({u.label, u.displayPos, u.hotPos, u.itemKey, u.help});
  }
  // The utilities come in the order of their table, so the rows are put in display order here.
  // Rows with equal positions could end up either way round, so positions should differ within a
  // pull-down.
  std::sort(items.begin(), items.end(),
            [](const ItemRow& a, const ItemRow& b) { return a.displayPos < b.displayPos; });
  return items;
}

}  // namespace

std::unique_ptr<MenuTree> BuildMainMenu() {
  std::unique_ptr<MenuTree> menu = MenuCreate(/*selectChars=*/{}, /*displayHook=*/{});
  MenuAddPanel(/*x1=*/1, /*y1=*/2, kHelpRow, PanelLayout::Horizontal, kNoFrameChars, kColours,
               /*header=*/kMenuBarHeader);
  MenuSetPanelWidth(kScreenCols);
  for (const BarRow& bar : kBar) {
    AddItem(bar.entry);
    MenuAddPanel(/*x1=*/bar.entry.displayPos, /*y1=*/3, kHelpRow, PanelLayout::Vertical,
                 kPullDownFrame, kColours, /*header=*/"");
    for (const ItemRow& item : PullDownItems(bar)) AddItem(item);
    MenuEndPanel();
  }
  MenuEndPanel();
  MenuReset(menu.get());
  return menu;
}

void DispatchItem(std::uint32_t key) {
  if (key == kItemSetup) {
    EditSetup();
  } else if (key == kItemAbout) {
    ShowAbout(kProductName, kVersionLabel, kProductDate);
    SaverReadKey();
    CloseAbout();
  } else if (key == kItemNodify) {
    if (AskNodeNumber()) LaunchUtility(key);
  } else if (RunsAProgram(key)) {
    LaunchUtility(key);
  }
}

}  // namespace kor
