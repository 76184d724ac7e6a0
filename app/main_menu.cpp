#include "app/main_menu.h"

#include <span>

#include "app/about_box.h"
#include "app/launcher.h"
#include "app/node_prompt.h"
#include "app/product.h"
#include "app/screen_saver.h"
#include "app/setup_screen.h"

namespace kor {
namespace {

using enum Colour;

struct ItemRow {
  const char* label;
  std::uint8_t displayPos;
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

constexpr ItemRow kUtilityItems[] = {
    {"Nodify",   1, 1, 24, "Nodify Korvan nodes"},
    {"KorEd",    2, 1, 21, "Korvan user editor"},
    {"Phrasely", 3, 1, 22, "Korvan language editor"},
    {"KorMenu",  4, 4, 23, "Korvan menu editor"},
    {"Dirax",    5, 1, 25, "Korvan file editor"},
    {"KorFile",  6, 2, 17, "Korvan file base utility"},
    {"RostPack", 7, 1, 19, "Korvan user base compactor"},
    {"Logon",    8, 3, 30, "Local logon to Korvan"},
};

constexpr ItemRow kMailItems[] = {
    {"KorMail  -scan", 1, 11, 13, "Scan message base for waiting echomail"},
    {"KorMail  -toss", 2, 11, 14, "Toss echomail into message base"},
    {"KorNet -export", 3,  9, 15, "Export netmail from message base"},
    {"KorNet -import", 4,  9, 16, "Import netmail into message base"},
    {"BasePak",        5,  1, 18, "Korvan message base compactor"},
    {"KorLink",        6,  4, 29, "Korvan reply linker"},
};
// clang-format on

struct BarRow {
  ItemRow entry;
  std::span<const ItemRow> pullDown;
};

const BarRow kBar[] = {
    {{" File ", 2, 2, 50, "Setup, About, Shell, Exit"}, kFileItems},
    {{" KorUtils ", 9, 2, 51, "Nodify, KorEd, Dirax, Phrasely, KorMenu"}, kUtilityItems},
    {{" Mail ", 20, 2, 52, "Pack, Unpack"}, kMailItems},
};

constexpr MenuColours kColours = [] {
  MenuColours colours{};
  colours[kMenuFrameColour] = MakeAttr(White, Black);
  colours[kMenuHeaderColour] = MakeAttr(LightCyan, Black);
  colours[kMenuBodyColour] = MakeAttr(LightCyan, Black);
  colours[kMenuHighlightColour] = MakeAttr(Black, LightGray);
  colours[kMenuHotColour] = MakeAttr(Yellow, Black);
  colours[kMenuHelpColour] = MakeAttr(White, Black);
  colours[kMenuUnselectableColour] = MakeAttr(Cyan, Black);
  colours[kMenuShadowColour] = MakeAttr(LightBlue, LightGray);
  return colours;
}();
// The top corners join the double line drawn across row 3 under the bar.
constexpr FrameChars kPullDownFrame = {0xD1, 0xD4, 0xD1, 0xBE, 0xCD, 0xB3};
constexpr std::uint8_t kHelpRow = 25;

void AddItem(const ItemRow& item) {
  MenuAddEntry(item.label, item.displayPos, item.hotPos, item.key, item.help);
}

}  // namespace

std::unique_ptr<MenuTree> BuildMainMenu() {
  std::unique_ptr<MenuTree> menu = MenuCreate({}, {});
  MenuAddPanel(1, 2, kHelpRow, LayoutHorizontal, kNoFrameChars, kColours, " KorTools v1.00 ");
  MenuSetPanelWidth(kScreenCols);
  for (const BarRow& bar : kBar) {
    AddItem(bar.entry);
    MenuAddPanel(bar.entry.displayPos, 3, kHelpRow, LayoutVertical, kPullDownFrame, kColours, "");
    for (const ItemRow& item : bar.pullDown) AddItem(item);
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
    ShowAbout(kProductName, kProductVersion, kProductDate);
    SaverReadKey();
    CloseAbout();
  } else if (key == kItemNodify) {
    if (AskNodeNumber()) LaunchUtility(key);
  } else if (RunsAProgram(key)) {
    LaunchUtility(key);
  }
}

}  // namespace kor
