#include <array>
#include <cstdint>

#include "sys/allocation.h"
#include "ui/menu/menu.h"
#include "ui/menu/menu_internal.h"

namespace kor {
namespace {

constexpr KeyBinding kDefaultBindings[] = {
    {kKeyUp, MenuCmdUp},
    {kKeyDown, MenuCmdDown},
    {kKeyLeft, MenuCmdLeft},
    {kKeyRight, MenuCmdRight},
    {kKeyEsc, MenuCmdEscape},
    {kMouseRight, MenuCmdEscape},
    {kKeyEnter, MenuCmdSelect},
    {kKeyF1, MenuCmdHelp},
    {kMouseLeftRight, MenuCmdHelp},
    {kKeyHome, MenuCmdHome},
    {kKeyEnd, MenuCmdEnd},
    {kMouseLeft, MenuCmdClick},
    {AltLetterKey('Q'), MenuCmdQuit},
    {AltLetterKey('X'), MenuCmdQuit},
    {AltLetterKey('S'), MenuCmdShell},
};
static_assert(KeyTableLength(kDefaultBindings) <= kMenuKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kMenuKeyTableSize>(kDefaultBindings);

struct MenuModule {
  bool error = false;
  AllocationBudget allocations;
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
  bool clickAsideCloses = false;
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
  state.allocations.Limit(count);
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
bool& MenuClickAsideCloses() {
  return state.clickAsideCloses;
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
  if (state.allocations.Take()) return true;
  state.error = true;
  return false;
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
