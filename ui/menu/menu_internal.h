// Steps shared by the menu's building, display and choice loop; not for use outside ui/menu.
#pragma once

#include <cstdint>
#include <string>

#include "sys/allocation.h"
#include "ui/menu/menu.h"

namespace kor {

// --- Module state (menu_state.cpp).
void MenuSetError();
// Takes one allocation from the test limit; false (and MenuError set) when none is left.
bool MenuTakeAllocation();
MenuTree*& MenuBuilding();
void MenuSetLastCommand(MenuCmd command);
void MenuNotifyEntry(const MenuEntry* entry);  // the entry-changed slot, skipped for null

// Runs one allocation of the module; allocate returns nothing, or false when it got no
// memory. Any failure sets MenuError.
template <typename Allocate>
bool MenuAllocate(Allocate allocate) {
  if (!MenuTakeAllocation()) return false;
  if (TryAllocate(allocate)) return true;
  MenuSetError();
  return false;
}

// --- The stack of open panels (menu_build.cpp).
bool MenuPushPanel(MenuTree& menu, MenuPanel* panel);
void MenuPopPanel(MenuTree& menu);
MenuPanel* MenuParentPanel(const MenuTree& menu);  // the panel below the active one, or null

// --- The model (menu_build.cpp).
// The next (or previous) entry that can be chosen after from, wrapping round; from itself
// when no other can.
MenuEntry* MenuStepSelectable(const MenuPanel& panel, MenuEntry* from, bool forward);
int MenuFrameWidth(const MenuPanel& panel);
// Cuts x2 and y2 back to the screen and copies them into the frame record.
void MenuClipPanel(MenuPanel& panel);

// --- Display (menu_display.cpp).
struct MenuEntryPlace {
  int col = 0;
  int row = 0;
  std::string text;
  int hot = 0;  // index from 1 of the hot letter in text; 0 = none
};
MenuEntryPlace MenuPlaceEntry(const MenuPanel& panel, const MenuEntry& entry);
void MenuDrawEntry(const MenuTree& menu, const MenuPanel& panel, const MenuEntry& entry);
void MenuOpenPanel(const MenuTree& menu, MenuPanel& panel);
void MenuClosePanel(MenuPanel& panel);

}  // namespace kor
