#include <array>
#include <cstdint>

#include "ui/menu/menu.h"
#include "ui/menu/menu_internal.h"

namespace kor {
namespace {

// clang-format off
constexpr std::array<std::uint8_t, kMenuKeyTableSize> kDefaultKeyTable = {
  0x03, 0x00, 0x48, MenuCmdUp,      // Up
  0x03, 0x00, 0x50, MenuCmdDown,    // Down
  0x03, 0x00, 0x4B, MenuCmdLeft,    // Left
  0x03, 0x00, 0x4D, MenuCmdRight,   // Right
  0x02, 0x1B,       MenuCmdEscape,  // Esc
  0x03, 0x00, 0xEE, MenuCmdEscape,  // right mouse button
  0x02, 0x0D,       MenuCmdSelect,  // Enter
  0x03, 0x00, 0x3B, MenuCmdHelp,    // F1
  0x03, 0x00, 0xED, MenuCmdHelp,    // left and right mouse buttons
  0x03, 0x00, 0x47, MenuCmdHome,    // Home
  0x03, 0x00, 0x4F, MenuCmdEnd,     // End
  0x03, 0x00, 0xEF, MenuCmdClick,   // left mouse button
  0x03, 0x00, 0x10, MenuCmdQuit,    // Alt-Q
  0x03, 0x00, 0x2D, MenuCmdQuit,    // Alt-X
  0x03, 0x00, 0x1F, MenuCmdShell,   // Alt-S
  // the rest is room for bindings added at run time
};
// clang-format on

constexpr int kUnlimited = -1;

struct MenuModule {
  bool error = false;
  int allocationsLeft = kUnlimited;
  MenuTree* building = nullptr;
  std::array<std::uint8_t, kMenuKeyTableSize> keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  std::uint8_t lastCommand = MenuCmdNone;
  MenuHelpHookFn helpHook;
  MenuEntryHookFn entryHook;
  bool mouseEnabled = false;
  bool hideCursor = true;
  bool clickSelects = true;
  bool keepOpen = false;
};

MenuModule state;

}  // namespace

void MenuInit() {
  state = MenuModule{};
}
bool MenuError() {
  return state.error;
}
void MenuLimitAllocations(int count) {
  state.allocationsLeft = count;
}

std::array<std::uint8_t, kMenuKeyTableSize>& MenuKeyTable() {
  return state.keyTable;
}
KeyReader& MenuKeyReader() {
  return state.keyReader;
}
std::uint8_t MenuLastCommand() {
  return state.lastCommand;
}
MenuHelpHookFn& MenuHelpHook() {
  return state.helpHook;
}
MenuEntryHookFn& MenuEntryHook() {
  return state.entryHook;
}
bool& MenuMouseEnabled() {
  return state.mouseEnabled;
}
bool& MenuHideCursor() {
  return state.hideCursor;
}
bool& MenuClickSelects() {
  return state.clickSelects;
}
bool& MenuKeepOpen() {
  return state.keepOpen;
}

void MenuSetError() {
  state.error = true;
}

bool MenuTakeAllocation() {
  if (state.allocationsLeft == 0) {
    state.error = true;
    return false;
  }
  if (state.allocationsLeft > 0) --state.allocationsLeft;
  return true;
}

MenuTree*& MenuBuilding() {
  return state.building;
}
void MenuSetLastCommand(std::uint8_t command) {
  state.lastCommand = command;
}

void MenuNotifyEntry(const MenuEntry* entry) {
  if (entry && state.entryHook) state.entryHook(entry->key);
}

}  // namespace kor
