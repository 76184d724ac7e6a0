#include <array>
#include <cstdint>

#include "ui/help/pick_internal.h"
#include "ui/help/pick_list.h"

namespace kor {
namespace {

constexpr KeyBinding<PickCmd> kDefaultBindings[] = {
    {kKeyUp, PickCmd::Up},
    {kKeyDown, PickCmd::Down},
    {kKeyPgUp, PickCmd::PageUp},
    {kKeyPgDn, PickCmd::PageDown},
    {kKeyLeft, PickCmd::Left},
    {kKeyRight, PickCmd::Right},
    {kKeyF1, PickCmd::Help},
    {kKeyHome, PickCmd::First},
    {kKeyEnd, PickCmd::Last},
    {CtrlKey('E'), PickCmd::Up},
    {CtrlKey('W'), PickCmd::Up},
    {CtrlKey('X'), PickCmd::Down},
    {CtrlKey('Z'), PickCmd::Down},
    {CtrlKey('R'), PickCmd::PageUp},
    {CtrlKey('C'), PickCmd::PageDown},
    {CtrlKey('S'), PickCmd::Left},
    {CtrlKey('D'), PickCmd::Right},
    {kKeyEsc, PickCmd::Cancel},
    {kKeyEnter, PickCmd::Choose},
    {CtrlKey('Q'), CtrlKey('R'), PickCmd::First},
    {CtrlKey('Q'), CtrlKey('C'), PickCmd::Last},
    {kMouseLeft, PickCmd::Click},
    {kMouseRight, PickCmd::Cancel},
    {kMouseLeftRight, PickCmd::Help},
};
// Stops the build when the bindings outgrow the table; bytes left over are room for bindings added
// at run time.
static_assert(KeyTableLength(kDefaultBindings) <= kPickKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kPickKeyTableSize>(kDefaultBindings);

struct PickModule {
  PickSettings settings;
  bool ready = false;
  std::array<std::uint8_t, kPickKeyTableSize> keyTable = kDefaultKeyTable;
  PickItemHookFn itemHook;
  PickHelpHookFn helpHook;
  PickCmd lastCommand = PickCmd::None;
};

PickModule pickModule;

}  // namespace

void PickInit() {
  pickModule = PickModule{};
  pickModule.ready = true;
}

std::uint8_t& PickColumns() {
  return pickModule.settings.columns;
}
std::array<std::uint8_t, kPickKeyTableSize>& PickKeyTable() {
  return pickModule.keyTable;
}
KeyReader& PickKeyReader() {
  return pickModule.settings.keyReader;
}
PickItemHookFn& PickItemHook() {
  return pickModule.itemHook;
}
PickHelpHookFn& PickHelpHook() {
  return pickModule.helpHook;
}
bool& PickMouseEnabled() {
  return pickModule.settings.mouseEnabled;
}
PickCmd PickLastCommand() {
  return pickModule.lastCommand;
}

bool PickReady() {
  return pickModule.ready;
}
void PickSetLastCommand(PickCmd command) {
  pickModule.lastCommand = command;
}

}  // namespace kor
