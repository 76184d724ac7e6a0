#include <array>
#include <cstdint>

#include "ui/entry/line_editor.h"
#include "ui/entry/line_internal.h"

namespace kor {
namespace {

constexpr KeyBinding<LineCmd> kDefaultBindings[] = {
    {kKeyBreak, LineCmd::Quit},
    {kKeyF1, LineCmd::Help},
    {kKeyHome, LineCmd::Start},
    {kKeyLeft, LineCmd::Left},
    {kKeyRight, LineCmd::Right},
    {kKeyEnd, LineCmd::End},
    {kKeyIns, LineCmd::Insert},
    {kKeyDel, LineCmd::DeleteChar},
    {kKeyCtrlLeft, LineCmd::WordLeft},
    {kKeyCtrlRight, LineCmd::WordRight},
    {kKeyCtrlEnd, LineCmd::DeleteToEnd},
    {kKeyCtrlHome, LineCmd::DeleteToStart},
    {CtrlKey('A'), LineCmd::WordLeft},
    {CtrlKey('D'), LineCmd::Right},
    {CtrlKey('F'), LineCmd::WordRight},
    {CtrlKey('G'), LineCmd::DeleteChar},
    {kKeyBackspace, LineCmd::DeleteLeft},
    {kKeyEnter, LineCmd::Accept},
    {CtrlKey('P'), LineCmd::Literal},
    {CtrlKey('R'), LineCmd::Restore},
    {CtrlKey('S'), LineCmd::Left},
    {CtrlKey('T'), LineCmd::DeleteWord},
    {CtrlKey('X'), LineCmd::DeleteText},
    {CtrlKey('Y'), LineCmd::DeleteText},
    {kKeyEsc, LineCmd::Quit},
    {kKeyCtrlBackspace, LineCmd::DeleteLeft},
    {CtrlKey('Q'), CtrlKey('D'), LineCmd::End},
    {CtrlKey('Q'), CtrlKey('L'), LineCmd::Restore},
    {CtrlKey('Q'), CtrlKey('S'), LineCmd::Start},
    {CtrlKey('Q'), CtrlKey('Y'), LineCmd::DeleteToEnd},
    {kMouseLeft, LineCmd::Accept},
    {kMouseRight, LineCmd::Quit},
    {kMouseLeftRight, LineCmd::Help},
};
// A list that outgrows the table stops the build here.
static_assert(KeyTableLength(kDefaultBindings) <= kLineKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kLineKeyTableSize>(kDefaultBindings);

struct LineModule {
  LineSettings settings;
  LineOptions options = kLineOptions;
  std::array<std::uint8_t, kLineKeyTableSize> keyTable = kDefaultKeyTable;
  LineHelpHookFn helpHook;
  std::uint16_t helpIndex = 0;
  LineCmd lastCommand = LineCmd::None;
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
  return lineModule.settings.keyReader;
}
LineHelpHookFn& LineHelpHook() {
  return lineModule.helpHook;
}
std::uint16_t& LineHelpIndex() {
  return lineModule.helpIndex;
}
LineCmd LineLastCommand() {
  return lineModule.lastCommand;
}
Key LineLastKey() {
  return lineModule.lastKey;
}
std::array<std::uint8_t, kLineKeyTableSize>& LineKeyTable() {
  return lineModule.keyTable;
}

LineCmd& LineLastCommandRef() {
  return lineModule.lastCommand;
}
Key& LineLastKeyRef() {
  return lineModule.lastKey;
}

Key LineReadKey() {
  lineModule.lastKey = lineModule.settings.keyReader ? lineModule.settings.keyReader() : ReadKey();
  return lineModule.lastKey;
}

void LineScreenPos(int& col, int& row) {
  if (!lineModule.options.windowRelative) return;
  const Rect window = TextWindow();
  col += window.x1 - 1;
  row += window.y1 - 1;
}

}  // namespace kor
