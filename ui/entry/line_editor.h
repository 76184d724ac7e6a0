// The line prompt editor: a prompt with a one-line edit area right behind it, and the two
// number prompts built on it, which insist on a valid number within a range or an escape.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "ui/screen/key_table.h"
#include "ui/screen/screen.h"

namespace kor {

// --- Options every edit reads.

struct LineOptions {
  bool forceUpper = false;       // typed characters are upper-cased
  bool cursorAtEnd = true;       // the cursor starts (and restores) behind the text, else at 1
  bool trimBlanks = true;        // leading and trailing blanks leave the result
  bool startInsert = true;       // each edit starts in insert mode
  int scrollWidth = 0;           // visible part of the area; 0 or >= the area shows it all
  bool clearOnFirstChar = true;  // a character as the first command replaces the text
  bool passwordMode = false;     // the area shows passwordChar for each character
  std::uint8_t passwordChar = 0x07;
  bool ctrlAsLetters = true;    // a control character shows as the letter 64 above it
  std::uint8_t padChar = ' ';   // fills the area behind the text
  bool cursorCell = true;       // the area is one cell longer, for the cursor behind a full text
  bool windowRelative = false;  // positions count from the text window, not the screen
};

constexpr LineOptions kLineOptions{};

// --- Module state.

// The line editor's commands, as its key table gives them; None and Char come from ReadCommand.
enum class LineCmd : std::uint8_t {
  None = 0,
  Char = 1,
  Literal = 2,  // the next key is taken as a character
  Accept = 3,
  Quit = 4,
  Restore = 5,
  Start = 6,
  End = 7,
  Left = 8,
  Right = 9,
  WordLeft = 10,
  WordRight = 11,
  DeleteLeft = 12,
  DeleteChar = 13,
  DeleteToEnd = 14,
  DeleteToStart = 15,
  DeleteText = 16,
  DeleteWord = 17,
  Insert = 18,
  Help = 19,
  // 20 to 29 end the edit like Enter; no key is bound to them.
  UserFirst = 20,
  UserLast = 29,
};

// The component code the help slot receives from the line editor.
constexpr std::uint8_t kLineHelpComponent = 2;

constexpr std::size_t kLineKeyTableSize = 150;
using LineHelpHookFn =
    std::function<void(std::uint8_t component, const void* item, std::uint16_t help)>;

// The line editor's key reader as it starts; LineInit puts it back.
struct LineSettings {
  KeyReader keyReader = ReadKey;
};

// Resets every slot and result, the key table and the options.
void LineInit();
// kLineOptions after LineInit; the number prompts change two of them while they run, tests
// change others.
LineOptions& LineOptionsInUse();
KeyReader& LineKeyReader();
LineHelpHookFn& LineHelpHook();
std::uint16_t& LineHelpIndex();
LineCmd LineLastCommand();
Key LineLastKey();
std::array<std::uint8_t, kLineKeyTableSize>& LineKeyTable();

// --- Editing. Positions are column, row from 1; the area starts right behind the prompt.

// On return text holds the edited text, or its first value (cut to maxLen) when escaped.
void EditLine(std::string_view prompt, int row, int col, std::uint8_t maxLen, Attr promptAttr,
              Attr textAttr, Attr ctrlAttr, bool& escaped, std::string& text);

// value changes only to a number within low..high (any number when low == high).
void EditLongNumber(std::string_view prompt, int row, int col, std::uint8_t fieldLen,
                    Attr promptAttr, Attr textAttr, std::int32_t low, std::int32_t high,
                    bool& escaped, std::int32_t& value);
// As EditLongNumber; low == high means 0 to 65535.
void EditWordNumber(std::string_view prompt, int row, int col, std::uint8_t fieldLen,
                    Attr promptAttr, Attr textAttr, std::uint16_t low, std::uint16_t high,
                    bool& escaped, std::uint16_t& value);

}  // namespace kor
