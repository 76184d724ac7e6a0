#include <array>
#include <cstdint>

#include "ui/help/pick_internal.h"
#include "ui/help/pick_list.h"

namespace kor {
namespace {

constexpr KeyBinding<std::uint8_t> kDefaultBindings[] = {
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

PickModule pickModule;

}  // namespace

void PickInit() {
  pickModule = PickModule{};
  pickModule.ready = true;
}

std::uint8_t& PickColumns() {
  return pickModule.columns;
}
std::array<std::uint8_t, kPickKeyTableSize>& PickKeyTable() {
  return pickModule.keyTable;
}
KeyReader& PickKeyReader() {
  return pickModule.keyReader;
}
PickItemHookFn& PickItemHook() {
  return pickModule.itemHook;
}
PickHelpHookFn& PickHelpHook() {
  return pickModule.helpHook;
}
bool& PickMouseEnabled() {
  return pickModule.mouseEnabled;
}
std::uint8_t PickLastCommand() {
  return pickModule.lastCommand;
}

bool PickReady() {
  return pickModule.ready;
}
void PickSetLastCommand(std::uint8_t command) {
  pickModule.lastCommand = command;
}

}  // namespace kor
