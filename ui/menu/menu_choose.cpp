#include <cstdint>

#include "ui/menu/menu.h"
#include "ui/menu/menu_internal.h"

namespace kor {
namespace {

// The component code the help slot receives from the menu.
constexpr std::uint8_t kMenuHelpComponent = 3;
constexpr std::uint8_t kEnterChar = 13;

// One call of MenuChoose.
struct Choice {
  MenuTree& menu;
  std::uint8_t& lastChar;
  bool done = false;
  std::uint32_t key = 0;
};

std::uint32_t CurrentKey(const MenuTree& menu) {
  const MenuPanel* panel = menu.active;
  return panel && panel->current ? panel->current->key : 0;
}

void End(Choice& choice, std::uint32_t key) {
  choice.done = true;
  choice.key = key;
}

// Without a usable menu the caller is told to quit, so that its loop cannot spin.
std::uint32_t Unusable(std::uint8_t& lastChar) {
  MenuSetLastCommand(MenuCmd::Quit);
  lastChar = 0;
  return 0;
}

// The active panel highlights entry: the old and the new entry are redrawn and the entry hook is
// told of the new one.
void Highlight(MenuTree& menu, MenuEntry& entry) {
  MenuPanel& panel = *menu.active;
  MenuEntry* old = panel.current;
  // Changed before the redraws, because MenuDrawEntry gets no highlight flag, only the panel and
  // the entry.
  panel.current = &entry;
  if (old && old != &entry) MenuDrawEntry(menu, panel, *old);
  MenuDrawEntry(menu, panel, entry);
  MenuNotifyEntry(&entry);
}

void OpenChild(MenuTree& menu, MenuEntry& entry) {
  MenuPanel& child = *entry.child;
  // Pushed first, so that a failed allocation leaves the pull-down undrawn and the parent active.
  if (!MenuPushPanel(menu, &child)) return;
  MenuOpenPanel(menu, child);
  MenuNotifyEntry(child.current);
}

bool OpenCurrentChild(MenuTree& menu) {
  MenuEntry* entry = menu.active->current;
  if (!entry || !entry->child) return false;
  OpenChild(menu, *entry);
  return true;
}

// A pending opening is used up by the first entry reached that has a pull-down; entries without
// one leave it waiting.
void MoveTo(MenuTree& menu, MenuEntry& entry) {
  Highlight(menu, entry);
  if (menu.openPending && entry.child) {
    menu.openPending = false;
    OpenChild(menu, entry);
  }
}

void Move(MenuTree& menu, bool forward) {
  MenuPanel& panel = *menu.active;
  if (panel.current) MoveTo(menu, *MenuStepSelectable(panel, panel.current, forward));
}

// Home and End: the first (last) entry that can be chosen, or the current one.
void MoveToEnd(MenuTree& menu, bool first) {
  MenuPanel& panel = *menu.active;
  if (!panel.current) return;
  MenuEntry* entry = first ? panel.first.get() : panel.last;
  // Stops at the current entry at the latest, so the walk cannot run off the list when nothing
  // beyond it is selectable.
  while (entry != panel.current && !entry->selectable) {
    entry = first ? entry->next.get() : entry->prev;
  }
  MoveTo(menu, *entry);
}

// The panel is closed while it is still active; popping then makes its parent the active one.
void CloseActive(MenuTree& menu) {
  MenuClosePanel(*menu.active);
  MenuPopPanel(menu);
}

// Steps to the parent's neighbouring entry and opens its pull-down. With MenuKeepOpen, an entry
// without one leaves the opening pending: on a bar File, Quit, Help, where Quit has no pull-down,
// Right from File's pull-down stops on Quit and the next Right opens Help's.
void CloseAndMove(MenuTree& menu, bool forward) {
  CloseActive(menu);
  MenuPanel* panel = menu.active;
  Move(menu, forward);
  if (menu.active != panel || !panel->current) return;  // a pending pull-down opened
  if (panel->current->child) {
    OpenChild(menu, *panel->current);
  } else if (MenuKeepOpen()) {
    menu.openPending = true;
  }
}

bool ParentRuns(const MenuTree& menu, PanelLayout layout) {
  const MenuPanel* parent = MenuParentPanel(menu);
  return parent && parent->layout == layout;
}

// An arrow key: along the active panel it moves; across it, it enters the current entry's
// pull-down or steps to the parent's neighbouring entry when the parent runs that way.
void Arrow(MenuTree& menu, PanelLayout axis, bool forward) {
  // Across the panel the two axes differ in order: Left and Right try the parent first, Up and
  // Down the pull-down first. So Down on a bar opens the current pull-down, and Right inside it
  // moves to the bar's next entry.
  if (menu.active->layout == axis) {
    Move(menu, forward);
  } else if (axis == PanelLayout::Horizontal) {
    if (ParentRuns(menu, PanelLayout::Horizontal)) {
      CloseAndMove(menu, forward);
    } else {
      OpenCurrentChild(menu);
    }
  } else if (!OpenCurrentChild(menu) && ParentRuns(menu, PanelLayout::Vertical)) {
    CloseAndMove(menu, forward);
  }
}

// On the root panel this ends the choice and leaves the menu shown; deeper down it closes one
// level and the loop goes on.
void Escape(Choice& choice) {
  MenuTree& menu = choice.menu;
  if (!MenuParentPanel(menu)) {
    End(choice, CurrentKey(menu));
    return;
  }
  CloseActive(menu);
  MenuPanel& panel = *menu.active;
  if (panel.current) MenuDrawEntry(menu, panel, *panel.current);
  MenuNotifyEntry(panel.current);
  menu.openPending = false;
}

void Select(Choice& choice) {
  MenuEntry* entry = choice.menu.active->current;
  if (!entry) return;
  if (entry->child) {
    OpenChild(choice.menu, *entry);
  } else {
    End(choice, entry->key);
  }
}

void Help(MenuTree& menu) {
  if (MenuHelpHook()) {
    MenuHelpHook()(kMenuHelpComponent, menu, static_cast<std::uint16_t>(CurrentKey(menu)));
  }
}

std::uint8_t UpperCase(std::uint8_t ch) {
  return ch >= 'a' && ch <= 'z' ? static_cast<std::uint8_t>(ch - 'a' + 'A') : ch;
}

// The first selectable entry with a matching letter wins, whatever the case; hotPos counts from 1,
// so 2 in "Exit" means x. Select then opens its pull-down or ends the choice.
void HotLetter(Choice& choice, std::uint8_t ch) {
  if (ch < 0x20 || ch > 0x7F) return;
  MenuTree& menu = choice.menu;
  for (MenuEntry* entry = menu.active->first.get(); entry; entry = entry->next.get()) {
    if (!entry->selectable || entry->hotPos == 0 || entry->hotPos > entry->label.size()) continue;
    const auto letter = static_cast<std::uint8_t>(entry->label[entry->hotPos - 1u]);
    if (UpperCase(letter) != UpperCase(ch)) continue;
    Highlight(menu, *entry);
    Select(choice);
    return;
  }
}

MenuEntry* HitEntry(const MenuPanel& panel, int col, int row) {
  for (MenuEntry* entry = panel.first.get(); entry; entry = entry->next.get()) {
    const MenuEntryPlace place = MenuPlaceEntry(panel, *entry);
    if (row == place.row && col >= place.col &&
        col < place.col + static_cast<int>(place.text.size())) {
      return entry;
    }
  }
  return nullptr;
}

void Click(Choice& choice) {
  MenuTree& menu = choice.menu;
  const int col = Mouse().eventCol;
  const int row = Mouse().eventRow;
  if (MenuEntry* entry = HitEntry(*menu.active, col, row)) {
    if (!entry->selectable) return;
    const bool wasCurrent = entry == menu.active->current;
    if (!wasCurrent) Highlight(menu, *entry);
    if (wasCurrent || MenuClickSelects()) {
      MenuSetLastCommand(MenuCmd::Select);
      choice.lastChar = kEnterChar;
      Select(choice);
    }
    return;
  }
  MenuPanel* parent = MenuParentPanel(menu);
  MenuEntry* entry = parent ? HitEntry(*parent, col, row) : nullptr;
  if (parent && !entry && MenuClickAsideCloses()) {
    Escape(choice);
    return;
  }
  if (!entry || !entry->selectable || entry->child.get() == menu.active) return;
  CloseActive(menu);
  Highlight(menu, *entry);
  if (MenuClickSelects() && entry->child) OpenChild(menu, *entry);
  menu.openPending = false;
}

void Act(Choice& choice, MenuCmd command) {
  MenuTree& menu = choice.menu;
  switch (command) {
    case MenuCmd::None:
    case MenuCmd::Char:
      return;
    case MenuCmd::Up:
    case MenuCmd::Down:
      Arrow(menu, PanelLayout::Vertical, command == MenuCmd::Down);
      return;
    case MenuCmd::Left:
    case MenuCmd::Right:
      Arrow(menu, PanelLayout::Horizontal, command == MenuCmd::Right);
      return;
    case MenuCmd::Escape:
      Escape(choice);
      return;
    case MenuCmd::Select:
      Select(choice);
      return;
    case MenuCmd::Help:
      Help(menu);
      return;
    case MenuCmd::Home:
    case MenuCmd::End:
      MoveToEnd(menu, command == MenuCmd::Home);
      return;
    case MenuCmd::Click:
      Click(choice);
      return;
    default:
      End(choice, CurrentKey(menu));
  }
}

// One key of the loop.
void Turn(Choice& choice) {
  if (MenuError()) {
    End(choice, Unusable(choice.lastChar));
    return;
  }
  Key key = 0;
  const MenuCmd command = ReadTableCommand<MenuCmd>(MenuKeyTable(), MenuKeyReader(), key);
  MenuSetLastCommand(command);
  const std::uint8_t ch =
      IsExtendedKey(key) ? static_cast<std::uint8_t>(KeyScan(key) | 0x80) : KeyChar(key);
  choice.lastChar = ch;
  if (choice.menu.selectChars.test(ch)) {
    MenuSetLastCommand(MenuCmd::Char);
    End(choice, CurrentKey(choice.menu));
  } else if (command == MenuCmd::Char) {
    HotLetter(choice, ch);
    choice.lastChar = kEnterChar;
    MenuSetLastCommand(MenuCmd::Select);
  } else {
    Act(choice, command);
  }
}

// A shown menu carries on where it stopped; otherwise the choice starts on the bar.
void Start(MenuTree& menu) {
  if (menu.shown && menu.active) {
    MenuPanel& panel = *menu.active;
    if (panel.current) MenuDrawEntry(menu, panel, *panel.current);
    MenuNotifyEntry(panel.current);
    return;
  }
  // Drops panels left on the stack, for instance from building, so that the root is the only open
  // level.
  menu.levels.clear();
  menu.active = nullptr;
  if (MenuPushPanel(menu, menu.root.get())) {
    MenuOpenPanel(menu, *menu.root);
    MenuNotifyEntry(menu.root->current);
  }
  menu.shown = true;
}

}  // namespace

std::uint32_t MenuChoose(MenuTree* menu, std::uint8_t& lastChar) {
  if (MenuError() || !menu || !menu->root) return Unusable(lastChar);
  const CursorKeeper cursor;
  if (MenuHideCursor()) CursorSetShape(CursorShape::Hidden);
  MouseState& mouse = Mouse();
  // Read once, so that a hook changing the setting during the loop cannot separate the set-up from
  // the restoring below.
  const bool mouseEnabled = MenuMouseEnabled();
  const bool pointerWasVisible = mouse.visible;
  const bool chord = mouse.chord;
  if (mouseEnabled) {
    mouse.chord = true;
    MouseShow();
  }
  Start(*menu);
  Choice choice{*menu, lastChar};
  while (!choice.done) Turn(choice);
  if (mouseEnabled) {
    if (!pointerWasVisible) MouseHide();
    mouse.chord = chord;
  }
  return choice.key;
}

}  // namespace kor
