#include <array>
#include <cstdint>

#include "ui/help/pick_internal.h"
#include "ui/help/pick_list.h"

namespace kor {
namespace {

constexpr KeyBinding kDefaultBindings[] = {
    {kKeyUp, PickCmdUp},
    {kKeyDown, PickCmdDown},
    {kKeyPgUp, PickCmdPageUp},
    {kKeyPgDn, PickCmdPageDown},
    {kKeyLeft, PickCmdLeft},
    {kKeyRight, PickCmdRight},
    {kKeyF1, PickCmdHelp},
    {kKeyHome, PickCmdFirst},
    {kKeyEnd, PickCmdLast},
    {CtrlKey('E'), PickCmdUp},
    {CtrlKey('W'), PickCmdUp},
    {CtrlKey('X'), PickCmdDown},
    {CtrlKey('Z'), PickCmdDown},
    {CtrlKey('R'), PickCmdPageUp},
    {CtrlKey('C'), PickCmdPageDown},
    {CtrlKey('S'), PickCmdLeft},
    {CtrlKey('D'), PickCmdRight},
    {kKeyEsc, PickCmdCancel},
    {kKeyEnter, PickCmdChoose},
    {CtrlKey('Q'), CtrlKey('R'), PickCmdFirst},
    {CtrlKey('Q'), CtrlKey('C'), PickCmdLast},
    {kMouseLeft, PickCmdClick},
    {kMouseRight, PickCmdCancel},
    {kMouseLeftRight, PickCmdHelp},
};
static_assert(KeyTableLength(kDefaultBindings) <= kPickKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kPickKeyTableSize>(kDefaultBindings);

struct PickModule {
  bool ready = false;
  std::uint8_t columns = 1;
  std::array<std::uint8_t, kPickKeyTableSize> keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  PickItemHookFn itemHook;
  PickHelpHookFn helpHook;
  std::uint8_t lastCommand = kCommandNone;
  bool mouseEnabled = false;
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
bool& PickMouseEnabled() {
  return state.mouseEnabled;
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
