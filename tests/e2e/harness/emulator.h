// The terminal the program talks to in the end-to-end tests: a libvterm screen of 80 x 25
// that is fed the program's output and read back cell by cell. Positions count from 1, as
// the program counts them.
#pragma once

#include <vterm.h>

#include <memory>
#include <string>
#include <string_view>

#include "tests/e2e/harness/terminal_modes.h"

namespace kor::e2e {

constexpr int kTermRows = 25;
constexpr int kTermCols = 80;
// A colour the program never set: the terminal's default foreground or background.
constexpr int kDefaultColour = -1;
// A direct (RGB) colour, which has no palette index.
constexpr int kRgbColour = -2;

struct TermCell {
  char32_t ch = U' ';
  int fg = kDefaultColour;  // palette index as the program sent it (SGR 30-37, 90-97, 38;5;n)
  int bg = kDefaultColour;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

struct TermCursor {
  int col = 1;
  int row = 1;
  bool visible = true;  // as xterm keeps it (see terminal_modes.h)
  int style = 0;        // DECSCUSR's number, 0 for the terminal's default (terminal_modes.h)
};

class Emulator {
 public:
  // 80 x 25 unless a test needs a larger terminal.
  explicit Emulator(int rows = kTermRows, int cols = kTermCols);
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;

  void Feed(std::string_view bytes);
  // From now on the terminal has no alternate screen: it ignores the switches to it and the
  // cursor they save, as GNU screen does with altscreen off and tmux with alternate-screen off.
  void SwitchAlternateScreenOff() { alternateScreenOff_ = true; }
  // From now on the terminal's encoding is ISO-8859-1: what the program writes is read, and
  // what is typed sent, a byte a character (as a UTF-8 terminal behind luit).
  void UseLatin1() { latin1_ = true; }

  // Typing, as the terminal encodes it in its current modes (cursor keys, keypad).
  void PressKey(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  void PressChar(char32_t ch, VTermModifier mod = VTERM_MOD_NONE);
  // The pointer to col, row (from 1) and button 1 (left), 2 (middle), 3 (right), 4 or 5 (the
  // wheel up or down) down or up: the terminal reports it in the form the program asked for,
  // and not at all while the program asked for none.
  void MouseButton(int col, int row, int button, bool pressed);
  // What the terminal sends to the program: typed keys and answers to its queries.
  std::string TakeOutput();

  TermCell CellAt(int col, int row) const;
  // Columns col1..col2 of a row as UTF-8; never-written cells read as blanks.
  std::string RowText(int row, int col1 = 1, int col2 = kTermCols) const;
  // The attributes the next text would get.
  TermCell Pen() const;
  TermCursor Cursor() const;
  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  bool AltScreen() const { return altScreen_; }
  const TerminalModes& Modes() const { return modes_; }
  bool AltScreenEverOn() const { return altScreenEverOn_; }

  // All rows framed with row numbers, the cursor and the screen in use, then the foreground
  // and background palette indices as hex digits (. default, + above 15, # RGB).
  std::string Dump() const;

 private:
  static int OnTermProp(VTermProp prop, VTermValue* value, void* user);
  static void OnOutput(const char* bytes, std::size_t len, void* user);

  struct VTermFree {
    void operator()(VTerm* vt) const { vterm_free(vt); }
  };
  std::string WithoutScreenSwitches(std::string_view bytes);

  std::unique_ptr<VTerm, VTermFree> vt_;
  VTermScreen* screen_ = nullptr;
  std::string output_;
  int rows_;
  int cols_;
  TerminalModes modes_;
  bool altScreen_ = false;
  bool altScreenEverOn_ = false;
  bool alternateScreenOff_ = false;
  bool latin1_ = false;
  std::string heldBack_;  // the start of what may be a screen switch, until it is complete
};

}  // namespace kor::e2e
