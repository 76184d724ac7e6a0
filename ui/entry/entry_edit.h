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

// --- Commands. EntryCmdPrevious, EntryCmdScrollUp and EntryCmdScrollDown, the caller's own
// (EntryCmdUserFirst to EntryCmdUserLast) and EntryCmdToggle have no key in the table.
constexpr std::uint8_t EntryCmdNone = 0;
constexpr std::uint8_t EntryCmdChar = 1;
constexpr std::uint8_t EntryCmdCtrlChar = 2;  // the next key is typed, whatever it is
constexpr std::uint8_t EntryCmdRestore = 3;
constexpr std::uint8_t EntryCmdHome = 4;
constexpr std::uint8_t EntryCmdEnd = 5;
constexpr std::uint8_t EntryCmdLeft = 6;
constexpr std::uint8_t EntryCmdRight = 7;
constexpr std::uint8_t EntryCmdWordLeft = 8;
constexpr std::uint8_t EntryCmdWordRight = 9;
constexpr std::uint8_t EntryCmdBackspace = 10;
constexpr std::uint8_t EntryCmdDelete = 11;
constexpr std::uint8_t EntryCmdClearField = 12;
constexpr std::uint8_t EntryCmdDeleteToEnd = 13;
constexpr std::uint8_t EntryCmdDeleteToStart = 14;
constexpr std::uint8_t EntryCmdDeleteWord = 15;
constexpr std::uint8_t EntryCmdInsertToggle = 16;
constexpr std::uint8_t EntryCmdHelp = 17;
constexpr std::uint8_t EntryCmdTab = 18;
constexpr std::uint8_t EntryCmdBackTab = 19;
constexpr std::uint8_t EntryCmdIncrement = 20;
constexpr std::uint8_t EntryCmdDecrement = 21;
constexpr std::uint8_t EntryCmdEnter = 22;
constexpr std::uint8_t EntryCmdPrevious = 23;  // the editor's own, when typing backs out
constexpr std::uint8_t EntryCmdDown = 24;
constexpr std::uint8_t EntryCmdUp = 25;
constexpr std::uint8_t EntryCmdPageDown = 26;
constexpr std::uint8_t EntryCmdPageUp = 27;
constexpr std::uint8_t EntryCmdFirstField = 28;
constexpr std::uint8_t EntryCmdLastField = 29;
constexpr std::uint8_t EntryCmdScrollUp = 30;
constexpr std::uint8_t EntryCmdScrollDown = 31;
constexpr std::uint8_t EntryCmdUserFirst = 32;  // 32 to 42 end the edit; the caller's own
constexpr std::uint8_t EntryCmdUserLast = 42;
constexpr std::uint8_t EntryCmdDone = 43;
constexpr std::uint8_t EntryCmdQuit = 44;
constexpr std::uint8_t EntryCmdToggle = 45;
constexpr std::uint8_t EntryCmdClick = 46;

// How a field is entered, for where its cursor starts.
constexpr std::uint8_t kEntryModeEnter = 0;
constexpr std::uint8_t kEntryModeFromRight = 1;  // by Left from the field after it
constexpr std::uint8_t kEntryModeBackTab = 2;
constexpr std::uint8_t kEntryModeWordLeft = 3;

// The component code the help slot receives from entry screens.
constexpr std::uint8_t kEntryHelpComponent = 4;

constexpr std::size_t kEntryKeyTableSize = 242;
using EntryKeyTableBytes = std::array<std::uint8_t, kEntryKeyTableSize>;
using EntryHelpHookFn =
    std::function<void(std::uint8_t component, const void* item, std::uint16_t help)>;

// --- Module state, shared by all entry screens.

// Resets everything below to its start value; EntryScreensInit calls it.
void EntryEditInit();
EntryKeyTableBytes& EntryKeyTable();
KeyReader& EntryKeyReader();  // ReadKey at start
EntryHelpHookFn& EntryHelpHook();
bool& EntryMouseEnabled();         // false at start
std::uint8_t& EntryLastCommand();  // the command that ended the last edit or field
bool& EntryInsertMode();           // true: insert, false: overtype; kept across fields

// --- Editing.

// Runs the screen from the field startId (0 when not below count) until a command ends the
// edit, and returns it: EntryCmdPageDown, EntryCmdPageUp, one of the caller's own commands,
// EntryCmdDone, EntryCmdQuit or EntryCmdToggle; 0 when the screen was never initialised or
// has no field that can be edited. readOnly allows only moving and stores nothing.
std::uint8_t EntryEdit(EntryScreen& screen, std::uint16_t startId, bool readOnly);

// Edits one field of the screen in place and returns the command that left it. A command
// waiting in EntryLastCommand is carried out before any key is read.
std::uint8_t EntryEditField(std::uint8_t mode, EntryScreen& screen, EntryField& field);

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
