#include <array>
#include <cstdint>

#include "ui/help/pick_internal.h"
#include "ui/help/pick_list.h"

namespace kor {
namespace {

// clang-format off
constexpr std::array<std::uint8_t, kPickKeyTableSize> kDefaultKeyTable = {
  0x03, 0x00, 0x48, PickCmdUp,        // Up
  0x03, 0x00, 0x50, PickCmdDown,      // Down
  0x03, 0x00, 0x49, PickCmdPageUp,    // PgUp
  0x03, 0x00, 0x51, PickCmdPageDown,  // PgDn
  0x03, 0x00, 0x4B, PickCmdLeft,      // Left
  0x03, 0x00, 0x4D, PickCmdRight,     // Right
  0x03, 0x00, 0x3B, PickCmdHelp,      // F1
  0x03, 0x00, 0x47, PickCmdFirst,     // Home
  0x03, 0x00, 0x4F, PickCmdLast,      // End
  0x02, 0x05,       PickCmdUp,        // Ctrl-E
  0x02, 0x17,       PickCmdUp,        // Ctrl-W
  0x02, 0x18,       PickCmdDown,      // Ctrl-X
  0x02, 0x1A,       PickCmdDown,      // Ctrl-Z
  0x02, 0x12,       PickCmdPageUp,    // Ctrl-R
  0x02, 0x03,       PickCmdPageDown,  // Ctrl-C
  0x02, 0x13,       PickCmdLeft,      // Ctrl-S
  0x02, 0x04,       PickCmdRight,     // Ctrl-D
  0x02, 0x1B,       PickCmdCancel,    // Esc
  0x02, 0x0D,       PickCmdChoose,    // Enter
  0x03, 0x11, 0x12, PickCmdFirst,     // Ctrl-Q Ctrl-R
  0x03, 0x11, 0x03, PickCmdLast,      // Ctrl-Q Ctrl-C
  0x03, 0x00, 0xEF, PickCmdClick,     // left mouse button
  0x03, 0x00, 0xEE, PickCmdCancel,    // right mouse button
  0x03, 0x00, 0xED, PickCmdHelp,      // left and right mouse buttons
  0x00,                               // end of the table
  // the rest is room for bindings added at run time
};
// clang-format on

struct PickModule {
  bool ready = false;
  std::uint8_t columns = 1;
  std::array<std::uint8_t, kPickKeyTableSize> keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  PickItemHookFn itemHook;
  PickHelpHookFn helpHook;
  std::uint8_t lastCommand = kCommandNone;
};

PickModule state;

}  // namespace

void PickInit() {
  state = PickModule{};
  state.ready = true;
}

std::uint8_t& PickColumns() {
  return state.columns;
}
std::array<std::uint8_t, kPickKeyTableSize>& PickKeyTable() {
  return state.keyTable;
}
KeyReader& PickKeyReader() {
  return state.keyReader;
}
PickItemHookFn& PickItemHook() {
  return state.itemHook;
}
PickHelpHookFn& PickHelpHook() {
  return state.helpHook;
}
std::uint8_t PickLastCommand() {
  return state.lastCommand;
}

bool PickReady() {
  return state.ready;
}
void PickSetLastCommand(std::uint8_t command) {
  state.lastCommand = command;
}

}  // namespace kor
