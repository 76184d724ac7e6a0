// Editing an entry screen: the loop that runs a whole form field by field, the editor of one
// field, their command numbers, the key table that gives them, and the slots they read keys
// and show help through.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/entry/entry_screen.h"
#include "ui/screen/key_table.h"

namespace kor {

// --- Commands. Previous, ScrollUp and ScrollDown, the caller's own (UserFirst to UserLast,
// 32 to 42) and Toggle have no key in the table.
enum class EntryCmd : std::uint8_t {
  None = 0,
  Char = 1,
  CtrlChar = 2,  // the next key is typed, whatever it is
  Restore = 3,
  Home = 4,
  End = 5,
  Left = 6,
  Right = 7,
  WordLeft = 8,
  WordRight = 9,
  Backspace = 10,
  Delete = 11,
  ClearField = 12,
  DeleteToEnd = 13,
  DeleteToStart = 14,
  DeleteWord = 15,
  InsertToggle = 16,
  Help = 17,
  Tab = 18,
  BackTab = 19,
  Increment = 20,
  Decrement = 21,
  Enter = 22,
  Previous = 23,  // the editor's own, when typing backs out
  Down = 24,
  Up = 25,
  PageDown = 26,
  PageUp = 27,
  FirstField = 28,
  LastField = 29,
  ScrollUp = 30,
  ScrollDown = 31,
  UserFirst = 32,  // 32 to 42 end the edit; the caller's own
  UserLast = 42,
  Done = 43,
  Quit = 44,
  Toggle = 45,
  Click = 46,
};

// How a field is entered, for where its cursor starts.
enum class EntryMode : std::uint8_t {
  Enter = 0,
  FromRight = 1,  // by Left from the field after it
  BackTab = 2,
  WordLeft = 3,
};

// The component code the help slot receives from entry screens.
constexpr std::uint8_t kEntryHelpComponent = 4;

constexpr std::size_t kEntryKeyTableSize = 242;
using EntryKeyTableBytes = std::array<std::uint8_t, kEntryKeyTableSize>;
using EntryHelpHookFn =
    std::function<void(std::uint8_t component, const void* item, std::uint16_t help)>;

// --- Module state, shared by all entry screens.

// The entry screens' key reader and settings as they start; EntryEditInit puts them back.
struct EntryEditSettings {
  KeyReader keyReader = ReadKey;
  bool mouseEnabled = false;
  bool insertMode = true;  // insert, not overtype; kept across fields
};

// Resets everything below to its start value; EntryScreensInit calls it.
void EntryEditInit();
EntryKeyTableBytes& EntryKeyTable();
KeyReader& EntryKeyReader();
EntryHelpHookFn& EntryHelpHook();
bool& EntryMouseEnabled();
EntryCmd& EntryLastCommand();  // the command that ended the last edit or field
bool& EntryInsertMode();

// --- Editing.

// Runs the screen from the field startId (0 when not below count) until a command ends the
// edit, and returns it: EntryCmd::PageDown, EntryCmd::PageUp, one of the caller's own commands,
// EntryCmd::Done, EntryCmd::Quit or EntryCmd::Toggle; None when the screen was never initialised or
// has no field that can be edited. readOnly allows only moving and stores nothing.
EntryCmd EntryEdit(EntryScreen& screen, std::uint16_t startId, bool readOnly);

// Edits one field of the screen in place and returns the command that left it. A command
// waiting in EntryLastCommand is carried out before any key is read.
EntryCmd EntryEditField(EntryMode mode, EntryScreen& screen, EntryField& field);

// Draws every prompt and field, each field loaded from its variable; none as current.
void EntryDrawScreen(EntryScreen& screen);
// Draws a field that is not being edited, with its delimiters.
void EntryDrawField(const EntryScreen& screen, const EntryField& field);

// The id of the unprotected field whose prompt or edit area (delimiters included) shows at
// the screen position.
std::optional<std::uint16_t> EntryFieldAt(const EntryScreen& screen, int col, int row);

// An error while editing: to the screen's error hook, or the beep when it has none.
void EntryReportError(EntryScreen& screen, std::uint8_t code, std::string_view message);

// Where a position of the form shows on the screen.
inline int EntryScreenCol(const EntryScreen& screen, int col) {
  return screen.left + col - 1 - screen.colOffset;
}
inline int EntryScreenRow(const EntryScreen& screen, int row) {
  return screen.top + row - 1 - screen.rowOffset;
}

}  // namespace kor
