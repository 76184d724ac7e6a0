#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/menu/menu.h"
#include "ui/menu/menu_internal.h"

namespace kor {
namespace {

// Hides a visible mouse pointer while the menu draws.
class PointerHidden {
 public:
  // A guard that finds the pointer already hidden does not show it at its end, so the guard in
  // MenuDrawEntry can nest inside the one in MenuOpenPanel.
  PointerHidden() : wasVisible_(Mouse().visible) { MouseHide(); }
  ~PointerHidden() {
    if (wasVisible_) MouseShow();
  }
  PointerHidden(const PointerHidden&) = delete;
  PointerHidden& operator=(const PointerHidden&) = delete;

 private:
  bool wasVisible_;
};

// Pads with blanks to width; never shortens.
std::string Padded(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

Rect PanelRect(const MenuPanel& panel) {
  const WindowFrame& frame = panel.window;
  return {frame.x1, frame.y1, frame.x2, frame.y2};
}

Rect RowRect(int row) {
  return {1, row, kScreenCols, row};
}

bool SaveInto(std::vector<std::uint8_t>& buffer, const Rect& rect) {
  return MenuAllocate([&] {
    auto saved = ScreenSaveRect(rect);
    if (!saved) return false;
    buffer = std::move(*saved);
    return true;
  });
}

// Puts a saved area back and frees the buffer, so that a second close finds nothing.
void RestoreFrom(std::vector<std::uint8_t>& buffer, const Rect& rect) {
  if (buffer.empty()) return;
  ScreenRestoreRect(rect, buffer);
  buffer = {};
}

void DrawPanelFrame(const MenuPanel& panel) {
  const FrameChars before = CurrentFrameChars();
  SetCurrentFrameChars(panel.frameChars);
  DrawFrame(panel.x1, panel.y1, panel.x2, panel.y2, MapAttr(panel.colours.frame),
            MapAttr(panel.colours.header), "");
  SetCurrentFrameChars(before);
  if (panel.header.empty()) return;
  const int width = panel.x2 - panel.x1 + 1;
  const std::string_view header =
      std::string_view(panel.header).substr(0, static_cast<std::size_t>(std::max(width, 0)));
  ScreenWrite(panel.x1 + (width - static_cast<int>(header.size())) / 2, panel.y1, header,
              MapAttr(panel.colours.header));
}

}  // namespace

MenuEntryPlace MenuPlaceEntry(const MenuPanel& panel, const MenuEntry& entry) {
  if (panel.layout == PanelLayout::Horizontal) {
    const int fw = MenuFrameWidth(panel);
    return {panel.x1 + fw + entry.displayPos - 1, panel.y1 + fw, entry.label, entry.hotPos};
  }
  if (!panel.frameless) {
    // The text fills the columns between the borders: x1 = 10 and x2 = 29 give 18 columns from
    // column 11. The leading blank moves the hot letter one place on, while 0 must stay 0 for
    // none.
    return {panel.x1 + 1, panel.y1 + entry.displayPos,
            Padded(" " + entry.label, panel.x2 - panel.x1 - 1),
            entry.hotPos == 0 ? 0 : entry.hotPos + 1};
  }
  return {panel.x1, panel.y1 + entry.displayPos - 1, Padded(entry.label, panel.x2 - panel.x1 + 1),
          entry.hotPos};
}

void MenuDrawEntry(const MenuTree& menu, const MenuPanel& panel, const MenuEntry& entry) {
  MenuEntryPlace place = MenuPlaceEntry(panel, entry);
  if (place.row > kScreenRows || place.col > kScreenCols) return;
  if (menu.displayHook) place.text = menu.displayHook(place.text, entry.key);
  place.text.resize(
      std::min(place.text.size(), static_cast<std::size_t>(kScreenCols - place.col + 1)));
  PointerHidden pointer;
  if (!entry.selectable) {
    ScreenWrite(place.col, place.row, place.text, MapAttr(panel.colours.unselectable));
  } else if (&entry == panel.current) {
    ScreenWrite(place.col, place.row, place.text, MapAttr(panel.colours.highlight));
    CursorMove(place.col, place.row);
    if (panel.helpRow != 0) {
      ScreenWrite(1, panel.helpRow, Padded(entry.help, kScreenCols), MapAttr(panel.colours.help));
    }
  } else {
    ScreenWrite(place.col, place.row, place.text, MapAttr(panel.colours.body));
    if (place.hot > 0 && place.hot <= static_cast<int>(place.text.size())) {
      ScreenChangeAttr(place.col + place.hot - 1, place.row, 1, MapAttr(panel.colours.hot));
    }
  }
}

void MenuOpenPanel(const MenuTree& menu, MenuPanel& panel) {
  MenuClipPanel(panel);
  PointerHidden pointer;
  if (panel.helpRow != 0) {
    if (!SaveInto(panel.helpSave, RowRect(panel.helpRow))) return;
    ScreenWriteRepeat(1, panel.helpRow, ' ', kScreenCols, MapAttr(panel.colours.help));
  }
  if (!SaveInto(panel.window.saved, PanelRect(panel))) return;
  for (int row = panel.y1; row <= panel.y2; ++row) {
    ScreenWriteRepeat(panel.x1, row, ' ', panel.x2 - panel.x1 + 1, MapAttr(panel.colours.body));
  }
  if (!panel.frameless) DrawPanelFrame(panel);
  if (panel.current && !panel.current->selectable) {
    panel.current = MenuStepSelectable(panel, panel.current, true);
  }
  for (const MenuEntry* entry = panel.first.get(); entry; entry = entry->next.get()) {
    MenuDrawEntry(menu, panel, *entry);
  }
}

void MenuClosePanel(MenuPanel& panel) {
  PointerHidden pointer;
  // Reverse order of the saves: where the panel covers the help row, its buffer holds that row
  // already blanked, and only helpSave has the original.
  RestoreFrom(panel.window.saved, PanelRect(panel));
  RestoreFrom(panel.helpSave, RowRect(panel.helpRow));
}

void MenuShow(MenuTree* menu) {
  if (!menu) return;
  if (menu->levels.empty()) {
    menu->shown = false;
    return;
  }
  const CursorKeeper cursor;
  const std::vector<MenuPanel*> open(menu->levels.begin(), menu->levels.end());  // top first
  // Reopening an open panel without this would save the menu's own cells as its background. Panels
  // not yet open have empty buffers and are passed over.
  for (MenuPanel* panel : open) MenuClosePanel(*panel);
  for (auto panel = open.rbegin(); panel != open.rend(); ++panel) MenuOpenPanel(*menu, **panel);
  menu->active = open.front();
  MenuNotifyEntry(menu->active->current);
  menu->shown = true;
}

// Without reset the tree stays but its stack is empty, so a later MenuShow draws nothing until a
// panel is pushed.
void MenuErase(MenuTree* menu, bool reset) {
  if (!menu) return;
  while (!menu->levels.empty()) {
    MenuClosePanel(*menu->levels.front());
    MenuPopPanel(*menu);
  }
  menu->shown = false;
  if (reset) MenuReset(menu);
}

}  // namespace kor
