#include <cstdint>

#include "ui/entry/entry_edit.h"

namespace kor {
namespace {

constexpr KeyBinding kDefaultBindings[] = {
    {CtrlKey('P'), EntryCmdCtrlChar},
    {CtrlKey('R'), EntryCmdRestore},
    {CtrlKey('Q'), CtrlKey('L'), EntryCmdRestore},
    {kKeyHome, EntryCmdHome},
    {CtrlKey('Q'), CtrlKey('S'), EntryCmdHome},
    {kKeyEnd, EntryCmdEnd},
    {CtrlKey('Q'), CtrlKey('D'), EntryCmdEnd},
    {kKeyLeft, EntryCmdLeft},
    {CtrlKey('S'), EntryCmdLeft},
    {kKeyRight, EntryCmdRight},
    {CtrlKey('D'), EntryCmdRight},
    {kKeyCtrlLeft, EntryCmdWordLeft},
    {CtrlKey('A'), EntryCmdWordLeft},
    {kKeyCtrlRight, EntryCmdWordRight},
    {CtrlKey('F'), EntryCmdWordRight},
    {kKeyBackspace, EntryCmdBackspace},
    {kKeyCtrlBackspace, EntryCmdBackspace},
    {kKeyDel, EntryCmdDelete},
    {CtrlKey('G'), EntryCmdDelete},
    {CtrlKey('Y'), EntryCmdClearField},
    {kKeyCtrlEnd, EntryCmdDeleteToEnd},
    {CtrlKey('Q'), CtrlKey('Y'), EntryCmdDeleteToEnd},
    {kKeyCtrlHome, EntryCmdDeleteToStart},
    {CtrlKey('T'), EntryCmdDeleteWord},
    {kKeyIns, EntryCmdInsertToggle},
    {kKeyF1, EntryCmdHelp},
    {kMouseLeftRight, EntryCmdHelp},
    {kKeyTab, EntryCmdTab},
    {kKeyShiftTab, EntryCmdBackTab},
    {'+', EntryCmdIncrement},
    {' ', EntryCmdIncrement},
    {'-', EntryCmdDecrement},
    {kKeyEnter, EntryCmdEnter},
    {kMouseMiddle, EntryCmdEnter},
    {kKeyDown, EntryCmdDown},
    {CtrlKey('X'), EntryCmdDown},
    {kKeyUp, EntryCmdUp},
    {CtrlKey('E'), EntryCmdUp},
    {kKeyPgDn, EntryCmdPageDown},
    {kKeyPgUp, EntryCmdPageUp},
    {kKeyCtrlPgUp, EntryCmdFirstField},
    {CtrlKey('Q'), CtrlKey('R'), EntryCmdFirstField},
    {kKeyCtrlPgDn, EntryCmdLastField},
    {CtrlKey('Q'), CtrlKey('C'), EntryCmdLastField},
    {kKeyCtrlEnter, EntryCmdDone},
    {CtrlKey('K'), CtrlKey('D'), EntryCmdDone},
    {kKeyF10, EntryCmdDone},
    {kKeyBreak, EntryCmdQuit},
    {kKeyEsc, EntryCmdQuit},
    {kMouseRight, EntryCmdQuit},
    {kMouseLeft, EntryCmdClick},
};
static_assert(KeyTableLength(kDefaultBindings) <= kEntryKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kEntryKeyTableSize>(kDefaultBindings);

struct EntryEditModule {
  EntryKeyTableBytes keyTable = kDefaultKeyTable;
  KeyReader keyReader = ReadKey;
  EntryHelpHookFn helpHook;
  bool mouseEnabled = false;
  std::uint8_t lastCommand = EntryCmdNone;
  bool insertMode = true;
};

EntryEditModule entryEditModule;

}  // namespace

void EntryEditInit() {
  entryEditModule = EntryEditModule{};
}

EntryKeyTableBytes& EntryKeyTable() {
  return entryEditModule.keyTable;
}
KeyReader& EntryKeyReader() {
  return entryEditModule.keyReader;
}
EntryHelpHookFn& EntryHelpHook() {
  return entryEditModule.helpHook;
}
bool& EntryMouseEnabled() {
  return entryEditModule.mouseEnabled;
}
std::uint8_t& EntryLastCommand() {
  return entryEditModule.lastCommand;
}
bool& EntryInsertMode() {
  return entryEditModule.insertMode;
}

}  // namespace kor
