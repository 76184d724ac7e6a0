#include <array>
#include <cstdint>

#include "sys/allocation.h"
#include "ui/menu/menu.h"
#include "ui/menu/menu_internal.h"

namespace kor {
namespace {

constexpr KeyBinding<MenuCmd> kDefaultBindings[] = {
    {kKeyUp, MenuCmd::Up},
    {kKeyDown, MenuCmd::Down},
    {kKeyLeft, MenuCmd::Left},
    {kKeyRight, MenuCmd::Right},
    {kKeyEsc, MenuCmd::Escape},
    {kMouseRight, MenuCmd::Escape},
    {kKeyEnter, MenuCmd::Select},
    {kKeyF1, MenuCmd::Help},
    {kMouseLeftRight, MenuCmd::Help},
    {kKeyHome, MenuCmd::Home},
    {kKeyEnd, MenuCmd::End},
    {kMouseLeft, MenuCmd::Click},
    {AltLetterKey('Q'), MenuCmd::Quit},
    {AltLetterKey('X'), MenuCmd::Quit},
    {AltLetterKey('S'), MenuCmd::Shell},
};
// KeyTableLength counts 3 bytes for a plain key, 4 for an extended one, and the zero byte that
// ends the table. MakeKeyTable does not write that last byte; it is left over from the zero-filled
// array.
static_assert(KeyTableLength(kDefaultBindings) <= kMenuKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kMenuKeyTableSize>(kDefaultBindings);

struct MenuModule {
  MenuSettings settings;
  bool error = false;
  AllocationBudget allocations;
  MenuTree* building = nullptr;
  std::array<std::uint8_t, kMenuKeyTableSize> keyTable = kDefaultKeyTable;
  MenuCmd lastCommand = MenuCmd::None;
  MenuHelpHookFn helpHook;
  MenuEntryHookFn entryHook;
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
  return menuModule.settings.keyReader;
}
MenuCmd MenuLastCommand() {
  return menuModule.lastCommand;
}
MenuHelpHookFn& MenuHelpHook() {
  return menuModule.helpHook;
}
MenuEntryHookFn& MenuEntryHook() {
  return menuModule.entryHook;
}
bool& MenuMouseEnabled() {
  return menuModule.settings.mouseEnabled;
}
bool& MenuClickAsideCloses() {
  return menuModule.settings.clickAsideCloses;
}
bool& MenuHideCursor() {
  return menuModule.settings.hideCursor;
}
bool& MenuClickSelects() {
  return menuModule.settings.clickSelects;
}
bool& MenuKeepOpen() {
  return menuModule.settings.keepOpen;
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
void MenuSetLastCommand(MenuCmd command) {
  menuModule.lastCommand = command;
}

void MenuNotifyEntry(const MenuEntry* entry) {
  if (entry && menuModule.entryHook) menuModule.entryHook(entry->key);
}

}  // namespace kor
