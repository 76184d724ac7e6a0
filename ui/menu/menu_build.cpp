#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "ui/menu/menu.h"
#include "ui/menu/menu_internal.h"

namespace kor {
namespace {

// The panel under construction, or null.
MenuPanel* BuildingPanel() {
  MenuTree* menu = MenuBuilding();
  return menu ? menu->active : nullptr;
}

bool CopyText(std::string& to, std::string_view from) {
  return MenuAllocate([&] { to = from; });
}

// Clamps before narrowing, so that 300 becomes 255 instead of wrapping to 44; MenuClipPanel then
// cuts the corner to the screen and copies it to the window record.
void SetExtent(MenuPanel& panel, int x2, int y2) {
  panel.x2 = static_cast<std::uint8_t>(std::clamp(x2, 0, 255));
  panel.y2 = static_cast<std::uint8_t>(std::clamp(y2, 0, 255));
  MenuClipPanel(panel);
}

void FillFrameRecord(MenuPanel& panel) {
  WindowFrame& frame = panel.window;
  frame.framed = !panel.frameless;
  frame.explode = false;
  frame.shadow = false;
  frame.sound = false;
  frame.explodeDelay = 15;
  frame.shadowStyle = 1;
  frame.x1 = panel.x1;
  frame.y1 = panel.y1;
  frame.x2 = panel.x2;
  frame.y2 = panel.y2;
  frame.frameAttr = MapAttr(panel.colours.frame);
  frame.windowAttr = MapAttr(panel.colours.body);
  frame.headerAttr = MapAttr(panel.colours.header);
  frame.shadowAttr = MapAttr(panel.colours.shadow);
}

// Links entry after the panel's current entry (at the front when there is none).
void LinkEntry(MenuPanel& panel, std::unique_ptr<MenuEntry> entry) {
  MenuEntry* added = entry.get();
  MenuEntry* after = panel.current;
  std::unique_ptr<MenuEntry>& slot = after ? after->next : panel.first;
  added->prev = after;
  // The rest of the list moves into the new entry before the slot is overwritten; otherwise the
  // assignment to the slot would free it.
  added->next = std::move(slot);
  if (added->next) {
    added->next->prev = added;
  } else {
    panel.last = added;
  }
  slot = std::move(entry);
  panel.current = added;
}

// Widens the panel to hold the new entry and never shrinks it; needs LinkEntry to have run, since
// it reads last and current. Framed vertical panel at x1 10, y1 5, with an 8-letter label on row
// 3: x2 is at least 10 - 1 + 8 + 4 = 21 and y2 at least 5 - 1 + 2 + 3 = 9, the bottom frame row.
void GrowPanel(MenuPanel& panel) {
  const int fw = MenuFrameWidth(panel);
  const MenuEntry& last = *panel.last;
  const MenuEntry& added = *panel.current;
  const int labelLength = static_cast<int>(added.label.size());
  if (panel.layout == PanelLayout::Vertical) {
    SetExtent(panel, std::max<int>(panel.x2, panel.x1 - 1 + labelLength + 4 * fw),
              std::max<int>(panel.y2, panel.y1 - 1 + 2 * fw + added.displayPos));
  } else {
    const int lastLength = static_cast<int>(last.label.size());
    SetExtent(panel, std::max<int>(panel.x2, panel.x1 + last.displayPos + lastLength - 2 + 3 * fw),
              panel.y2);
  }
}

// Puts the highlight on the first entry of this panel and, by recursion, of every pull-down below
// it; an empty panel gets null.
void ResetPanel(MenuPanel& panel) {
  panel.current = panel.first.get();
  for (MenuEntry* entry = panel.first.get(); entry; entry = entry->next.get()) {
    if (entry->child) ResetPanel(*entry->child);
  }
}

}  // namespace

int MenuFrameWidth(const MenuPanel& panel) {
  return panel.frameless ? 0 : 1;
}

// A shadow needs two columns and one row, so a panel that has one must end that much earlier. The
// window record gets the same corner, which keeps the two in step.
void MenuClipPanel(MenuPanel& panel) {
  const int shadowWidth = panel.window.shadow ? 1 : 0;
  panel.x2 = static_cast<std::uint8_t>(std::min<int>(panel.x2, kScreenCols - 2 * shadowWidth));
  panel.y2 = static_cast<std::uint8_t>(std::min<int>(panel.y2, kScreenRows - shadowWidth));
  panel.window.x2 = panel.x2;
  panel.window.y2 = panel.y2;
}

// Walks the list as a ring, from the last entry on to the first and back. It stops on returning to
// from, which must belong to the panel, so the result is from itself when no other entry is
// selectable.
MenuEntry* MenuStepSelectable(const MenuPanel& panel, MenuEntry* from, bool forward) {
  const auto step = [&](MenuEntry* entry) {
    if (forward) return entry->next ? entry->next.get() : panel.first.get();
    return entry->prev ? entry->prev : panel.last;
  };
  for (MenuEntry* entry = step(from); entry != from; entry = step(entry)) {
    if (entry->selectable) return entry;
  }
  return from;
}

// The active panel changes only once the push has succeeded, so active and the top of levels stay
// the same panel.
bool MenuPushPanel(MenuTree& menu, MenuPanel* panel) {
  if (!MenuAllocate([&] { menu.levels.push_front(panel); })) return false;
  menu.active = panel;
  return true;
}

void MenuPopPanel(MenuTree& menu) {
  if (!menu.levels.empty()) menu.levels.pop_front();
  menu.active = menu.levels.empty() ? nullptr : menu.levels.front();
}

MenuPanel* MenuParentPanel(const MenuTree& menu) {
  if (menu.levels.empty()) return nullptr;
  const auto below = std::next(menu.levels.begin());
  return below == menu.levels.end() ? nullptr : *below;
}

std::unique_ptr<MenuTree> MenuCreate(const std::bitset<256>& selectChars,
                                     MenuDisplayHook displayHook) {
  if (MenuError()) return nullptr;
  std::unique_ptr<MenuTree> menu;
  if (!MenuAllocate([&] { menu = std::make_unique<MenuTree>(); })) return nullptr;
  menu->selectChars = selectChars;
  menu->displayHook = std::move(displayHook);
  MenuBuilding() = menu.get();
  return menu;
}

void MenuAddPanel(std::uint8_t x1, std::uint8_t y1, std::uint8_t helpRow, PanelLayout layout,
                  const FrameChars& frameChars, const MenuColours& colours,
                  std::string_view header) {
  MenuTree* menu = MenuBuilding();
  if (MenuError() || !menu) return;
  MenuPanel* parent = menu->active;
  // A pull-down hangs from an entry; a panel without a parent can only be the root.
  if (parent ? !parent->current : menu->root != nullptr) return;
  std::unique_ptr<MenuPanel> panel;
  if (!MenuAllocate([&] { panel = std::make_unique<MenuPanel>(); })) return;
  // Until all allocations have succeeded the panel belongs to this call alone, so a failure leaves
  // the tree as it was.
  if (!header.empty() && !CopyText(panel->header, header)) return;
  panel->helpRow = helpRow;
  panel->layout = layout;
  panel->frameChars = frameChars;
  panel->colours = colours;
  panel->frameless = frameChars == kNoFrameChars;
  panel->x1 = x1;
  panel->y1 = y1;
  const int fw = MenuFrameWidth(*panel);
  // The smallest extent before any entry: framed at 1,1 a vertical panel ends at column 4, row 2,
  // with no inner row yet, and a horizontal one at row 3, with its single row.
  SetExtent(*panel, x1 - 1 + 4 * fw, y1 + 2 * fw - (layout == PanelLayout::Vertical ? 1 : 0));
  FillFrameRecord(*panel);
  MenuPanel* added = panel.get();
  (parent ? parent->current->child : menu->root) = std::move(panel);
  MenuPushPanel(*menu, added);
}

void MenuSetPanelWidth(int width) {
  MenuPanel* panel = BuildingPanel();
  if (MenuError() || !panel) return;
  // Sets the width outright, so it can also narrow the panel: x1 5 and width 20 give x2 24.
  // Entries added later may widen it again.
  SetExtent(*panel, panel->x1 + width - 1, panel->y2);
}

void MenuAddEntry(std::string_view label, std::uint8_t displayPos, std::uint8_t hotPos,
                  std::uint32_t key, std::string_view help) {
  MenuPanel* panel = BuildingPanel();
  if (MenuError() || !panel) return;
  std::unique_ptr<MenuEntry> entry;
  if (!MenuAllocate([&] { entry = std::make_unique<MenuEntry>(); }) ||
      !CopyText(entry->label, label) || !CopyText(entry->help, help)) {
    return;
  }
  entry->displayPos = displayPos;
  entry->hotPos = hotPos;
  entry->key = key;
  entry->selectable = true;
  LinkEntry(*panel, std::move(entry));
  GrowPanel(*panel);
}

void MenuEndPanel() {
  MenuTree* menu = MenuBuilding();
  if (MenuError() || !menu) return;
  MenuPopPanel(*menu);
}

void MenuReset(MenuTree* menu) {
  if (MenuError() || !menu || !menu->root) return;
  ResetPanel(*menu->root);
}

void MenuDispose(std::unique_ptr<MenuTree>& menu) {
  if (MenuError() || !menu) return;
  // Erasing comes before freeing, because the panels hold the screen contents to be put back.
  if (menu->shown) MenuErase(menu.get(), false);
  // Cleared so that later building calls find no menu instead of a freed one.
  if (MenuBuilding() == menu.get()) MenuBuilding() = nullptr;
  menu.reset();
}

}  // namespace kor
