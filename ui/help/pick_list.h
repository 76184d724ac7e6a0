// Pick lists: a numbered series of text items in the inner area of a framed window, a
// highlight bar moved with the cursor keys, scrolling when there are more items than rows.
// The list owns no items: it asks the provider for item k each time it draws it.
//
// The list always shows the "more" indicator on a framed window, wraps only when every item
// is visible, moves the highlight with the page keys and hides the cursor while it runs; it
// has no letter selection. It takes the mouse only where asked (PickMouseEnabled): a click
// picks an item, and a list longer than its framed window has a scroll bar on the frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/screen/key_table.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {

// The text of item n (1 to the item count); only the first column width of it is shown.
using PickItemText = std::function<std::string(std::uint16_t item)>;

// One attribute per role, in the order of the seven bytes a pick list's colour set has.
struct PickColours {
  Attr item = 0;   // an item that is not current
  Attr frame = 0;  // the "more" indicator and the corners
  Attr search = 0;
  Attr current = 0;
  Attr altItem = 0;
  Attr altCurrent = 0;
  Attr unselectable = 0;
};

// The pick list's commands, as its key table gives them; None and Char come from ReadCommand.
enum class PickCmd : std::uint8_t {
  None = 0,
  Char = 1,
  Up = 2,
  Down = 3,
  PageUp = 4,
  PageDown = 5,
  Left = 6,
  Right = 7,
  Cancel = 8,
  Choose = 9,
  Help = 10,
  First = 11,
  Last = 12,
  Click = 13,
  // Not bound in the table; a caller binds keys to them (AddCommand) to end the loop its way.
  User1 = 14,
  User4 = 17,
};

// The component code the help slot receives from a pick list.
constexpr std::uint8_t kPickHelpComponent = 1;

constexpr std::size_t kPickKeyTableSize = 111;

using PickItemHookFn = std::function<void(std::uint16_t item)>;
using PickHelpHookFn =
    std::function<void(std::uint8_t component, const PickItemText& itemText, std::uint16_t item)>;

// --- Module state.

// The pick lists' settings and key reader as they start; PickInit puts them back.
struct PickSettings {
  // Item columns; saved on entry to each operation and restored on return. 0 makes both
  // operations do nothing.
  std::uint8_t columns = 1;
  KeyReader keyReader = ReadKey;
  bool mouseEnabled = false;
};

// Resets the settings, the slots, the key table and PickLastCommand, and marks the module
// ready; until then both operations do nothing.
void PickInit();
std::uint8_t& PickColumns();
std::array<std::uint8_t, kPickKeyTableSize>& PickKeyTable();
KeyReader& PickKeyReader();
PickItemHookFn& PickItemHook();  // called with the current item before each key is read
PickHelpHookFn& PickHelpHook();  // called on the help command
bool& PickMouseEnabled();
PickCmd PickLastCommand();  // the command that ended the last RunPickList

// --- Operations. A window that is not shown is shown first. A missing window or provider,
// a window that cannot be shown or an item count of 0 make both return at once, drawing
// nothing and changing nothing. A choice outside 1..itemCount starts on item 1 at the top.

// Paints the list once, with choice highlighted and firstRow as the wanted top row.
void DrawPickList(FramedWindow* window, const PickItemText& itemText, std::uint16_t itemCount,
                  const PickColours& colours, std::uint16_t choice, std::uint16_t firstRow);
// Paints the list and runs the choice loop. On return choice holds the item that was current
// and firstRow the top row, whatever ended the loop; PickLastCommand tells what did: Cancel,
// Choose, or User1 to User4, a command the caller bound.
void RunPickList(FramedWindow* window, const PickItemText& itemText, std::uint16_t itemCount,
                 const PickColours& colours, bool eraseOnExit, std::uint16_t& choice,
                 std::uint16_t& firstRow);

}  // namespace kor
