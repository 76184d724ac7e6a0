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

MenuModule menuModule;

}  // namespace

void MenuInit() {
  menuModule = MenuModule{};
}
bool MenuError() {
  return menuModule.error;
}
void MenuLimitAllocations(int count) {
  menuModule.allocations.Limit(count);
}

std::array<std::uint8_t, kMenuKeyTableSize>& MenuKeyTable() {
  return menuModule.keyTable;
}
KeyReader& MenuKeyReader() {
  return menuModule.keyReader;
}
std::uint8_t MenuLastCommand() {
  return menuModule.lastCommand;
}
MenuHelpHookFn& MenuHelpHook() {
  return menuModule.helpHook;
}
MenuEntryHookFn& MenuEntryHook() {
  return menuModule.entryHook;
}
bool& MenuMouseEnabled() {
  return menuModule.mouseEnabled;
}
bool& MenuClickAsideCloses() {
  return menuModule.clickAsideCloses;
}
bool& MenuHideCursor() {
  return menuModule.hideCursor;
}
bool& MenuClickSelects() {
  return menuModule.clickSelects;
}
bool& MenuKeepOpen() {
  return menuModule.keepOpen;
}

void MenuSetError() {
  menuModule.error = true;
}

bool MenuTakeAllocation() {
  if (menuModule.allocations.Take()) return true;
  menuModule.error = true;
  return false;
}

MenuTree*& MenuBuilding() {
  return menuModule.building;
}
void MenuSetLastCommand(std::uint8_t command) {
  menuModule.lastCommand = command;
}

void MenuNotifyEntry(const MenuEntry* entry) {
  if (entry && menuModule.entryHook) menuModule.entryHook(entry->key);
}

}  // namespace kor
