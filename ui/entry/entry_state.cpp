#include <cstdint>

#include "ui/entry/entry_edit.h"

namespace kor {
namespace {

constexpr KeyBinding<EntryCmd> kDefaultBindings[] = {
    {CtrlKey('P'), EntryCmd::CtrlChar},
    {CtrlKey('R'), EntryCmd::Restore},
    {CtrlKey('Q'), CtrlKey('L'), EntryCmd::Restore},
    {kKeyHome, EntryCmd::Home},
    {CtrlKey('Q'), CtrlKey('S'), EntryCmd::Home},
    {kKeyEnd, EntryCmd::End},
    {CtrlKey('Q'), CtrlKey('D'), EntryCmd::End},
    {kKeyLeft, EntryCmd::Left},
    {CtrlKey('S'), EntryCmd::Left},
    {kKeyRight, EntryCmd::Right},
    {CtrlKey('D'), EntryCmd::Right},
    {kKeyCtrlLeft, EntryCmd::WordLeft},
    {CtrlKey('A'), EntryCmd::WordLeft},
    {kKeyCtrlRight, EntryCmd::WordRight},
    {CtrlKey('F'), EntryCmd::WordRight},
    {kKeyBackspace, EntryCmd::Backspace},
    {kKeyCtrlBackspace, EntryCmd::Backspace},
    {kKeyDel, EntryCmd::Delete},
    {CtrlKey('G'), EntryCmd::Delete},
    {CtrlKey('Y'), EntryCmd::ClearField},
    {kKeyCtrlEnd, EntryCmd::DeleteToEnd},
    {CtrlKey('Q'), CtrlKey('Y'), EntryCmd::DeleteToEnd},
    {kKeyCtrlHome, EntryCmd::DeleteToStart},
    {CtrlKey('T'), EntryCmd::DeleteWord},
    {kKeyIns, EntryCmd::InsertToggle},
    {kKeyF1, EntryCmd::Help},
    {kMouseLeftRight, EntryCmd::Help},
    {kKeyTab, EntryCmd::Tab},
    {kKeyShiftTab, EntryCmd::BackTab},
    {'+', EntryCmd::Increment},
    {' ', EntryCmd::Increment},
    {'-', EntryCmd::Decrement},
    {kKeyEnter, EntryCmd::Enter},
    {kMouseMiddle, EntryCmd::Enter},
    {kKeyDown, EntryCmd::Down},
    {CtrlKey('X'), EntryCmd::Down},
    {kKeyUp, EntryCmd::Up},
    {CtrlKey('E'), EntryCmd::Up},
    {kKeyPgDn, EntryCmd::PageDown},
    {kKeyPgUp, EntryCmd::PageUp},
    {kKeyCtrlPgUp, EntryCmd::FirstField},
    {CtrlKey('Q'), CtrlKey('R'), EntryCmd::FirstField},
    {kKeyCtrlPgDn, EntryCmd::LastField},
    {CtrlKey('Q'), CtrlKey('C'), EntryCmd::LastField},
    {kKeyCtrlEnter, EntryCmd::Done},
    {CtrlKey('K'), CtrlKey('D'), EntryCmd::Done},
    {kKeyF10, EntryCmd::Done},
    {kKeyBreak, EntryCmd::Quit},
    {kKeyEsc, EntryCmd::Quit},
    {kMouseRight, EntryCmd::Quit},
    {kMouseLeft, EntryCmd::Click},
};
// The encoded bindings must fit the fixed table size, so one binding too many stops the build
// here.
static_assert(KeyTableLength(kDefaultBindings) <= kEntryKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kEntryKeyTableSize>(kDefaultBindings);

struct EntryEditModule {
  EntryEditSettings settings;
  EntryKeyTableBytes keyTable = kDefaultKeyTable;
  EntryHelpHookFn helpHook;
  EntryCmd lastCommand = EntryCmd::None;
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
  return entryEditModule.settings.keyReader;
}
EntryHelpHookFn& EntryHelpHook() {
  return entryEditModule.helpHook;
}
bool& EntryMouseEnabled() {
  return entryEditModule.settings.mouseEnabled;
}
EntryCmd& EntryLastCommand() {
  return entryEditModule.lastCommand;
}
bool& EntryInsertMode() {
  return entryEditModule.settings.insertMode;
}

}  // namespace kor
