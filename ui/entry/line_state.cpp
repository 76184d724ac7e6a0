#include <array>
#include <cstdint>

#include "ui/entry/line_editor.h"
#include "ui/entry/line_internal.h"

namespace kor {
namespace {

constexpr KeyBinding<std::uint8_t> kDefaultBindings[] = {
    {kKeyBreak, LineCmdQuit},
    {kKeyF1, LineCmdHelp},
    {kKeyHome, LineCmdStart},
    {kKeyLeft, LineCmdLeft},
    {kKeyRight, LineCmdRight},
    {kKeyEnd, LineCmdEnd},
    {kKeyIns, LineCmdInsert},
    {kKeyDel, LineCmdDeleteChar},
    {kKeyCtrlLeft, LineCmdWordLeft},
    {kKeyCtrlRight, LineCmdWordRight},
    {kKeyCtrlEnd, LineCmdDeleteToEnd},
    {kKeyCtrlHome, LineCmdDeleteToStart},
    {CtrlKey('A'), LineCmdWordLeft},
    {CtrlKey('D'), LineCmdRight},
    {CtrlKey('F'), LineCmdWordRight},
    {CtrlKey('G'), LineCmdDeleteChar},
    {kKeyBackspace, LineCmdDeleteLeft},
    {kKeyEnter, LineCmdAccept},
    {CtrlKey('P'), LineCmdLiteral},
    {CtrlKey('R'), LineCmdRestore},
    {CtrlKey('S'), LineCmdLeft},
    {CtrlKey('T'), LineCmdDeleteWord},
    {CtrlKey('X'), LineCmdDeleteText},
    {CtrlKey('Y'), LineCmdDeleteText},
    {kKeyEsc, LineCmdQuit},
    {kKeyCtrlBackspace, LineCmdDeleteLeft},
    {CtrlKey('Q'), CtrlKey('D'), LineCmdEnd},
    {CtrlKey('Q'), CtrlKey('L'), LineCmdRestore},
    {CtrlKey('Q'), CtrlKey('S'), LineCmdStart},
    {CtrlKey('Q'), CtrlKey('Y'), LineCmdDeleteToEnd},
    {kMouseLeft, LineCmdAccept},
    {kMouseRight, LineCmdQuit},
    {kMouseLeftRight, LineCmdHelp},
};
static_assert(KeyTableLength(kDefaultBindings) <= kLineKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kLineKeyTableSize>(kDefaultBindings);

struct LineModule {
  LineOptions options = kLineOptions;
  std::array<std::uint8_t, kLineKeyTableSize> keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  LineHelpHookFn helpHook;
  std::uint16_t helpIndex = 0;
  std::uint8_t lastCommand = LineCmdNone;
  Key lastKey = 0;
};

LineModule lineModule;

}  // namespace

void LineInit() {
  lineModule = LineModule{};
}

LineOptions& LineOptionsInUse() {
  return lineModule.options;
}
KeyReader& LineKeyReader() {
  return lineModule.keyReader;
}
LineHelpHookFn& LineHelpHook() {
  return lineModule.helpHook;
}
std::uint16_t& LineHelpIndex() {
  return lineModule.helpIndex;
}
std::uint8_t LineLastCommand() {
  return lineModule.lastCommand;
}
Key LineLastKey() {
  return lineModule.lastKey;
}
std::array<std::uint8_t, kLineKeyTableSize>& LineKeyTable() {
  return lineModule.keyTable;
}

std::uint8_t& LineLastCommandRef() {
  return lineModule.lastCommand;
}
Key& LineLastKeyRef() {
  return lineModule.lastKey;
}

Key LineReadKey() {
  lineModule.lastKey = lineModule.keyReader ? lineModule.keyReader() : ReadKey();
  return lineModule.lastKey;
}

void LineScreenPos(int& col, int& row) {
  if (!lineModule.options.windowRelative) return;
  const Rect window = TextWindow();
  col += window.x1 - 1;
  row += window.y1 - 1;
}

}  // namespace kor
