// KorTools started at its main menu, and the keys an operator presses there.
#pragma once

#include <vterm.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/menu_screen.h"

namespace kor::e2e {

// One key as the terminal sends it: a cursor, function or editing key, or a character.
struct Keystroke {
  VTermKey key = VTERM_KEY_NONE;
  char32_t ch = 0;
  VTermModifier mod = VTERM_MOD_NONE;
};

inline constexpr Keystroke kEnter{VTERM_KEY_ENTER};
inline constexpr Keystroke kEsc{VTERM_KEY_ESCAPE};
inline constexpr Keystroke kUp{VTERM_KEY_UP};
inline constexpr Keystroke kDown{VTERM_KEY_DOWN};
inline constexpr Keystroke kLeft{VTERM_KEY_LEFT};
inline constexpr Keystroke kRight{VTERM_KEY_RIGHT};
constexpr Keystroke Char(char32_t ch) {
  return {VTERM_KEY_NONE, ch};
}
constexpr Keystroke Alt(char32_t ch) {
  return {VTERM_KEY_NONE, ch, VTERM_MOD_ALT};
}

// The setup screen's prompt line on row 25 for each field, in the order Tab moves through them.
const std::vector<std::string>& PromptLines();

class MenuTest : public TerminalTest {
 protected:
  // Starts the program and waits for the bar with " File " highlighted.
  ::testing::AssertionResult StartAtTheBar();
  ::testing::AssertionResult StartAtTheBar(const ProgramOptions& options);
  // A lone Esc is told from the start of a sequence by the quiet after it, so after each key
  // the caller waits for the screen it brings before pressing the next.
  bool Press(const Keystroke& stroke);
  // Opens the pull-down with its hot letter from a bar showing " File " highlighted.
  ::testing::AssertionResult OpenFromTheBar(const PullDown& pullDown);
  // Starts the program and opens the setup screen from the File pull-down.
  ::testing::AssertionResult OpenSetup(const ProgramOptions& options);
  // Down `times` in the open pull-down, each time waiting for the next item to be highlighted.
  ::testing::AssertionResult MoveDown(const PullDown& pullDown, int times);
  // Feeds output until none comes for a whole window: true once quiet, false if the output
  // never stops.
  bool OutputSettles(std::chrono::milliseconds window);
  // The program ended with code 0 and the farewell line after the loader line.
  void ExpectFarewell();
};

}  // namespace kor::e2e
