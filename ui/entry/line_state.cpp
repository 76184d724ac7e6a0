#include <array>
#include <cstdint>

#include "ui/entry/line_editor.h"
#include "ui/entry/line_internal.h"

namespace kor {
namespace {

// clang-format off
constexpr std::array<std::uint8_t, kLineKeyTableSize> kDefaultKeyTable = {
  0x03, 0x00, 0x00, LineCmdQuit,           // Ctrl-Break
  0x03, 0x00, 0x3B, LineCmdHelp,           // F1
  0x03, 0x00, 0x47, LineCmdStart,          // Home
  0x03, 0x00, 0x4B, LineCmdLeft,           // Left
  0x03, 0x00, 0x4D, LineCmdRight,          // Right
  0x03, 0x00, 0x4F, LineCmdEnd,            // End
  0x03, 0x00, 0x52, LineCmdInsert,         // Ins
  0x03, 0x00, 0x53, LineCmdDeleteChar,     // Del
  0x03, 0x00, 0x73, LineCmdWordLeft,       // Ctrl-Left
  0x03, 0x00, 0x74, LineCmdWordRight,      // Ctrl-Right
  0x03, 0x00, 0x75, LineCmdDeleteToEnd,    // Ctrl-End
  0x03, 0x00, 0x77, LineCmdDeleteToStart,  // Ctrl-Home
  0x02, 0x01,       LineCmdWordLeft,       // Ctrl-A
  0x02, 0x04,       LineCmdRight,          // Ctrl-D
  0x02, 0x06,       LineCmdWordRight,      // Ctrl-F
  0x02, 0x07,       LineCmdDeleteChar,     // Ctrl-G
  0x02, 0x08,       LineCmdDeleteLeft,     // Ctrl-H, Backspace
  0x02, 0x0D,       LineCmdAccept,         // Enter
  0x02, 0x10,       LineCmdLiteral,        // Ctrl-P
  0x02, 0x12,       LineCmdRestore,        // Ctrl-R
  0x02, 0x13,       LineCmdLeft,           // Ctrl-S
  0x02, 0x14,       LineCmdDeleteWord,     // Ctrl-T
  0x02, 0x18,       LineCmdDeleteText,     // Ctrl-X
  0x02, 0x19,       LineCmdDeleteText,     // Ctrl-Y
  0x02, 0x1B,       LineCmdQuit,           // Esc
  0x02, 0x7F,       LineCmdDeleteLeft,     // Ctrl-Backspace
  0x03, 0x11, 0x04, LineCmdEnd,            // Ctrl-Q Ctrl-D
  0x03, 0x11, 0x0C, LineCmdRestore,        // Ctrl-Q Ctrl-L
  0x03, 0x11, 0x13, LineCmdStart,          // Ctrl-Q Ctrl-S
  0x03, 0x11, 0x19, LineCmdDeleteToEnd,    // Ctrl-Q Ctrl-Y
  0x03, 0x00, 0xEF, LineCmdAccept,         // left mouse button
  0x03, 0x00, 0xEE, LineCmdQuit,           // right mouse button
  0x03, 0x00, 0xED, LineCmdHelp,           // left and right mouse buttons
  // the rest is room for bindings added at run time
};
// clang-format on

struct LineModule {
  LineOptions options = kLineOptions;
  std::array<std::uint8_t, kLineKeyTableSize> keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  LineHelpHookFn helpHook;
  std::uint16_t helpIndex = 0;
  std::uint8_t lastCommand = LineCmdNone;
  Key lastKey = 0;
};

LineModule state;

}  // namespace

void LineInit() {
  state = LineModule{};
}

LineOptions& LineOptionsInUse() {
  return state.options;
}
KeyReader& LineKeyReader() {
  return state.keyReader;
}
LineHelpHookFn& LineHelpHook() {
  return state.helpHook;
}
std::uint16_t& LineHelpIndex() {
  return state.helpIndex;
}
std::uint8_t LineLastCommand() {
  return state.lastCommand;
}
Key LineLastKey() {
  return state.lastKey;
}
std::array<std::uint8_t, kLineKeyTableSize>& LineKeyTable() {
  return state.keyTable;
}

std::uint8_t& LineLastCommandRef() {
  return state.lastCommand;
}
Key& LineLastKeyRef() {
  return state.lastKey;
}

Key LineReadKey() {
  state.lastKey = state.keyReader ? state.keyReader() : ReadKey();
  return state.lastKey;
}

void LineScreenPos(int& col, int& row) {
  if (!state.options.windowRelative) return;
  const Rect window = TextWindow();
  col += window.x1 - 1;
  row += window.y1 - 1;
}

}  // namespace kor
