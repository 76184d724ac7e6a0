#include <cstdint>

#include "ui/entry/entry_edit.h"

namespace kor {
namespace {

// clang-format off
constexpr EntryKeyTableBytes kDefaultKeyTable = {
  0x02, 0x10,       EntryCmdCtrlChar,       // Ctrl-P
  0x02, 0x12,       EntryCmdRestore,        // Ctrl-R
  0x03, 0x11, 0x0C, EntryCmdRestore,        // Ctrl-Q Ctrl-L
  0x03, 0x00, 0x47, EntryCmdHome,           // Home
  0x03, 0x11, 0x13, EntryCmdHome,           // Ctrl-Q Ctrl-S
  0x03, 0x00, 0x4F, EntryCmdEnd,            // End
  0x03, 0x11, 0x04, EntryCmdEnd,            // Ctrl-Q Ctrl-D
  0x03, 0x00, 0x4B, EntryCmdLeft,           // Left
  0x02, 0x13,       EntryCmdLeft,           // Ctrl-S
  0x03, 0x00, 0x4D, EntryCmdRight,          // Right
  0x02, 0x04,       EntryCmdRight,          // Ctrl-D
  0x03, 0x00, 0x73, EntryCmdWordLeft,       // Ctrl-Left
  0x02, 0x01,       EntryCmdWordLeft,       // Ctrl-A
  0x03, 0x00, 0x74, EntryCmdWordRight,      // Ctrl-Right
  0x02, 0x06,       EntryCmdWordRight,      // Ctrl-F
  0x02, 0x08,       EntryCmdBackspace,      // Backspace, Ctrl-H
  0x02, 0x7F,       EntryCmdBackspace,      // Ctrl-Backspace
  0x03, 0x00, 0x53, EntryCmdDelete,         // Del
  0x02, 0x07,       EntryCmdDelete,         // Ctrl-G
  0x02, 0x19,       EntryCmdClearField,     // Ctrl-Y
  0x03, 0x00, 0x75, EntryCmdDeleteToEnd,    // Ctrl-End
  0x03, 0x11, 0x19, EntryCmdDeleteToEnd,    // Ctrl-Q Ctrl-Y
  0x03, 0x00, 0x77, EntryCmdDeleteToStart,  // Ctrl-Home
  0x02, 0x14,       EntryCmdDeleteWord,     // Ctrl-T
  0x03, 0x00, 0x52, EntryCmdInsertToggle,   // Ins
  0x03, 0x00, 0x3B, EntryCmdHelp,           // F1
  0x03, 0x00, 0xED, EntryCmdHelp,           // left and right mouse buttons
  0x02, 0x09,       EntryCmdTab,            // Tab, Ctrl-I
  0x03, 0x00, 0x0F, EntryCmdBackTab,        // Shift-Tab
  0x02, 0x2B,       EntryCmdIncrement,      // '+'
  0x02, 0x20,       EntryCmdIncrement,      // blank
  0x02, 0x2D,       EntryCmdDecrement,      // '-'
  0x02, 0x0D,       EntryCmdEnter,          // Enter, Ctrl-M
  0x03, 0x00, 0xEC, EntryCmdEnter,          // middle mouse button
  0x03, 0x00, 0x50, EntryCmdDown,           // Down
  0x02, 0x18,       EntryCmdDown,           // Ctrl-X
  0x03, 0x00, 0x48, EntryCmdUp,             // Up
  0x02, 0x05,       EntryCmdUp,             // Ctrl-E
  0x03, 0x00, 0x51, EntryCmdPageDown,       // PgDn
  0x03, 0x00, 0x49, EntryCmdPageUp,         // PgUp
  0x03, 0x00, 0x84, EntryCmdFirstField,     // Ctrl-PgUp
  0x03, 0x11, 0x12, EntryCmdFirstField,     // Ctrl-Q Ctrl-R
  0x03, 0x00, 0x76, EntryCmdLastField,      // Ctrl-PgDn
  0x03, 0x11, 0x03, EntryCmdLastField,      // Ctrl-Q Ctrl-C
  0x02, 0x0A,       EntryCmdDone,           // Ctrl-Enter, Ctrl-J
  0x03, 0x0B, 0x04, EntryCmdDone,           // Ctrl-K Ctrl-D
  0x03, 0x00, 0x44, EntryCmdDone,           // F10
  0x03, 0x00, 0x00, EntryCmdQuit,           // Ctrl-Break
  0x02, 0x1B,       EntryCmdQuit,           // Esc
  0x03, 0x00, 0xEE, EntryCmdQuit,           // right mouse button
  0x03, 0x00, 0xEF, EntryCmdClick,          // left mouse button
  0x00,                                     // end of the table
  // the rest is room for bindings added at run time
};
// clang-format on

struct EntryEditModule {
  EntryKeyTableBytes keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  EntryHelpHookFn helpHook;
  bool mouseEnabled = false;
  std::uint8_t lastCommand = EntryCmdNone;
  bool insertMode = true;
};

EntryEditModule state;

}  // namespace

void EntryEditInit() {
  state = EntryEditModule{};
}

EntryKeyTableBytes& EntryKeyTable() {
  return state.keyTable;
}
KeyReader& EntryKeyReader() {
  return state.keyReader;
}
EntryHelpHookFn& EntryHelpHook() {
  return state.helpHook;
}
bool& EntryMouseEnabled() {
  return state.mouseEnabled;
}
std::uint8_t& EntryLastCommand() {
  return state.lastCommand;
}
bool& EntryInsertMode() {
  return state.insertMode;
}

}  // namespace kor
