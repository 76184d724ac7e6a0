#include "app/full_screen.h"

#include <memory>

#include "app/item_keys.h"
#include "app/main_menu.h"
#include "app/node_prompt.h"
#include "app/options.h"
#include "app/screen_saver.h"
#include "app/tools_help.h"
#include "product/product.h"
#include "ui/entry/entry_edit.h"
#include "ui/entry/line_editor.h"
#include "ui/help/help_viewer.h"
#include "ui/help/pick_list.h"
#include "ui/host/console.h"
#include "ui/menu/menu.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

using enum Colour;

// The program-wide state of the full-screen phase.
struct FullScreenModule {
  std::unique_ptr<MenuTree> mainMenu;
  std::unique_ptr<FramedWindow> backgroundWindow;
  std::unique_ptr<FramedWindow> nodeWindow;
  std::unique_ptr<FramedWindow> saverWindow;
  std::uint8_t menuSelectChar = 0;
  bool atStart = true;  // the menu has read no key yet
} fullScreenModule;

// The ways out of the bar: a first run in a window too small, which shows nothing but the
// notice, can be left as usual until the menu reads its first key.
constexpr Key kBarQuitKeys[] = {kKeyEsc, AltLetterKey('Q'), AltLetterKey('X')};

void LeaveTheStart() {
  if (!fullScreenModule.atStart) return;
  fullScreenModule.atStart = false;
  ScreenPassThroughNotice({}, {});
}

void PaintBackground() {
  WindowDefaults().shadow = false;
  constexpr Attr kBackground = MakeAttr(Black, Blue);
  WindowMake(fullScreenModule.backgroundWindow, {.area = {1, 1, kScreenCols, kScreenRows},
                                                 .framed = false,
                                                 .clearOnShow = true,
                                                 .keepContents = false,
                                                 .windowAttr = kBackground,
                                                 .frameAttr = kBackground,
                                                 .headerAttr = kBackground,
                                                 .header = ""});
  WindowShow(fullScreenModule.backgroundWindow.get());
  for (int row : {1, 3, 24})
    ScreenWriteRepeat(1, row, 0xCD, kScreenCols, MapAttr(MakeAttr(White, Black)));
  WriteCentred(11, kNameWithVersion, MapAttr(MakeAttr(LightGray, Blue)));
  WriteCentred(12, kProductSubtitle, MapAttr(MakeAttr(LightGray, Blue)));
  WriteCentred(13, kMakerCredit1, MapAttr(MakeAttr(LightGray, Blue)));
  WriteCentred(14, kMakerCredit2, MapAttr(MakeAttr(LightGray, Blue)));
}

void MakeDialogWindows() {
  WindowDefaults().shadow = true;
  WindowMake(fullScreenModule.nodeWindow, {.area = {20, 3, 53, 5},
                                           .framed = true,
                                           .clearOnShow = true,
                                           .keepContents = false,
                                           .windowAttr = MakeAttr(LightCyan, Black),
                                           .frameAttr = MakeAttr(White, Black),
                                           .headerAttr = MakeAttr(White, Black),
                                           .header = ""});
  constexpr Attr kBlank = MakeAttr(Black, Black);
  WindowMake(fullScreenModule.saverWindow, {.area = {1, 1, kScreenCols, kScreenRows},
                                            .framed = false,
                                            .clearOnShow = true,
                                            .keepContents = false,
                                            .windowAttr = kBlank,
                                            .frameAttr = kBlank,
                                            .headerAttr = kBlank,
                                            .header = ""});
}

// Ctrl-L, which the menu leaves unbound, paints the whole screen again, as in mc, less and
// vim, and Ctrl-O shows the console the last child left, as in mc: neither is a key of the
// menu's; the first key that is ends the start.
Key MenuReadKey() {
  for (;;) {
    const Key key = SaverReadKey();
    if (key == CtrlKey('O')) {
      ShowConsole();
    } else if (key == CtrlKey('L')) {
      ScreenRepaint();
    } else {
      LeaveTheStart();
      return key;
    }
  }
}

// Every component waits for its keys in the screen saver's reader; only the entry screens get
// the help routine.
void WireComponents() {
  SaverUseWindow(fullScreenModule.saverWindow.get());
  NodePromptUseWindow(fullScreenModule.nodeWindow.get());
  MenuKeyReader() = MenuReadKey;
  LineKeyReader() = SaverReadKey;
  PickKeyReader() = SaverReadKey;
  EntryKeyReader() = SaverReadKey;
  HelpKeyReader() = SaverReadKey;
  EntryHelpHook() = ShowToolsHelp;
  HelpDataDirectory() = kToolsHelpDataDirectory;
}

// With --mouse, where the terminal has a mouse, every component takes its clicks.
void InstallMouse() {
  if (!ProgramOptions().mouse || !MouseInstall()) return;
  MenuMouseEnabled() = true;
  MenuClickAsideCloses() = true;  // as a pointer user expects
  EntryMouseEnabled() = true;
  PickMouseEnabled() = true;
  HelpMouseEnabled() = true;
}

bool EndsTheLoop(MenuCmd command, std::uint32_t key) {
  return command == MenuCmd::Escape || command == MenuCmd::Quit ||
         (command == MenuCmd::Select && key == kItemExit);
}

void RunMainLoop() {
  for (;;) {
    MenuShow(fullScreenModule.mainMenu.get());
    const std::uint32_t key =
        MenuChoose(fullScreenModule.mainMenu.get(), fullScreenModule.menuSelectChar);
    const MenuCmd command = MenuLastCommand();
    if (command == MenuCmd::Select)
      DispatchItem(key);
    else if (command == MenuCmd::Shell)
      DispatchItem(kItemShell);
    if (EndsTheLoop(command, key)) return;
  }
}

}  // namespace

bool RunFullScreen() {
  fullScreenModule.atStart = true;
  ScreenPassThroughNotice(kBarQuitKeys, "Esc");
  if (!ScreenEnterFullScreen()) return false;
  PaintBackground();
  MakeDialogWindows();
  fullScreenModule.mainMenu = BuildMainMenu();
  WireComponents();
  InstallMouse();
  RunMainLoop();
  MenuErase(fullScreenModule.mainMenu.get(), false);
  MenuDispose(fullScreenModule.mainMenu);
  WindowHideTop();
  WindowDispose(fullScreenModule.backgroundWindow);
  ScreenLeaveFullScreen();
  return true;
}

}  // namespace kor
