// Menus built at run time from panels and entries: a bar with pull-downs (to any depth), drawn
// over whatever the screen shows and giving it back when closed, and the choice loop that
// returns the chosen entry's key and the command that ended the choice.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen/key_table.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {

enum class PanelLayout : std::uint8_t {
  Vertical = 0,    // one entry per row
  Horizontal = 1,  // entries side by side on one row
};

// One attribute per role, in the order of the eight bytes a menu's colour set has.
struct MenuColours {
  Attr frame = 0;
  Attr header = 0;
  Attr body = 0;  // the panel and its normal entries
  Attr highlight = 0;
  Attr hot = 0;
  Attr help = 0;  // the help line
  Attr unselectable = 0;
  Attr shadow = 0;
};

// A panel given these frame characters has no frame and no header.
constexpr FrameChars kNoFrameChars = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

struct MenuPanel;

struct MenuEntry {
  // Vertical panel: row, 1 = first row inside the frame. Horizontal: column of the label.
  std::uint8_t displayPos = 0;
  std::uint8_t hotPos = 0;  // index from 1 of the hot letter in the label; 0 = none
  std::uint32_t key = 0;
  std::string label;
  std::string help;
  std::unique_ptr<MenuEntry> next;
  MenuEntry* prev = nullptr;
  std::unique_ptr<MenuPanel> child;  // the pull-down this entry opens
  bool selectable = false;           // MenuAddEntry makes every entry selectable
};

struct MenuPanel {
  std::uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // frame included
  std::uint8_t helpRow = 0;                     // 0: no help line
  PanelLayout layout = PanelLayout::Vertical;
  FrameChars frameChars{};
  MenuColours colours{};
  bool frameless = false;
  std::string header;  // empty: none
  std::unique_ptr<MenuEntry> first;
  MenuEntry* last = nullptr;
  MenuEntry* current = nullptr;        // the highlight; the insertion point while building
  std::vector<std::uint8_t> helpSave;  // what lay under the help row while shown
  WindowFrame window;                  // holds the screen beneath while shown
};

// Receives an entry's positioned text and key and returns the text to draw.
using MenuDisplayHook = std::function<std::string(std::string_view text, std::uint32_t key)>;

struct MenuTree {
  std::unique_ptr<MenuPanel> root;
  MenuPanel* active = nullptr;           // top of levels, or null
  std::forward_list<MenuPanel*> levels;  // open panels (while building: under construction)
  MenuDisplayHook displayHook;
  std::bitset<256> selectChars;  // characters that end a choice at once
  bool shown = false;
  bool openPending = false;  // open the next pull-down the highlight reaches
};

// --- Module state.

// Resets every setting, slot and result of the module, MenuError included.
void MenuInit();
// Set by any failed allocation; from then on building, MenuReset, MenuDispose and MenuChoose
// do nothing (MenuChoose returns key 0 with MenuCmd::Quit).
bool MenuError();
// For tests: the next `count` allocations of the module succeed and every later one fails;
// a negative count lifts the limit, as MenuInit does.
void MenuLimitAllocations(int count);

// --- Building.

std::unique_ptr<MenuTree> MenuCreate(const std::bitset<256>& selectChars,
                                     MenuDisplayHook displayHook);
void MenuAddPanel(std::uint8_t x1, std::uint8_t y1, std::uint8_t helpRow, PanelLayout layout,
                  const FrameChars& frameChars, const MenuColours& colours,
                  std::string_view header);
void MenuSetPanelWidth(int width);
void MenuAddEntry(std::string_view label, std::uint8_t displayPos, std::uint8_t hotPos,
                  std::uint32_t key, std::string_view help);
void MenuEndPanel();
void MenuReset(MenuTree* menu);
// Erases a shown menu (keeping its highlights), frees it and sets menu to null.
void MenuDispose(std::unique_ptr<MenuTree>& menu);

// --- Display.

// Redraws the open panels in their state over whatever the screen shows now.
void MenuShow(MenuTree* menu);
void MenuErase(MenuTree* menu, bool reset);

// --- Choosing.

// The menu's commands, as its key table gives them; None and Char come from ReadCommand. 4, 5
// and 16 up have no name: bound to a key, they end the choice as Quit does.
enum class MenuCmd : std::uint8_t {
  None = 0,
  Char = 1,
  Up = 2,
  Down = 3,
  Left = 6,
  Right = 7,
  Escape = 8,
  Select = 9,
  Help = 10,
  Home = 11,
  End = 12,
  Click = 13,
  Quit = 14,
  Shell = 15,
};

constexpr std::size_t kMenuKeyTableSize = 90;
using MenuHelpHookFn =
    std::function<void(std::uint8_t component, MenuTree& menu, std::uint16_t key)>;
using MenuEntryHookFn = std::function<void(std::uint32_t key)>;

// The menus' key reader and settings as they start; MenuInit puts them back.
struct MenuSettings {
  KeyReader keyReader = ReadKey;
  bool mouseEnabled = false;
  bool hideCursor = true;
  bool clickSelects = true;  // one click chooses
  bool keepOpen = false;
  bool clickAsideCloses = false;  // a click on no entry closes a pull-down
};

std::array<std::uint8_t, kMenuKeyTableSize>& MenuKeyTable();
KeyReader& MenuKeyReader();
MenuCmd MenuLastCommand();
MenuHelpHookFn& MenuHelpHook();    // called on the help command
MenuEntryHookFn& MenuEntryHook();  // called whenever the highlight moves or a panel opens
bool& MenuMouseEnabled();
bool& MenuHideCursor();
bool& MenuClickSelects();
bool& MenuKeepOpen();
bool& MenuClickAsideCloses();

// Returns the chosen entry's key, or the active panel's current entry's key for any other
// ending; MenuLastCommand tells which. lastChar gets the last key's character, or its scan
// code with bit 7 set for an extended key; 13 after a hot letter or a choosing click.
std::uint32_t MenuChoose(MenuTree* menu, std::uint8_t& lastChar);

}  // namespace kor
