// The menu tests' fixture: the screen on a memory backend, the window, key table and menu
// modules freshly initialised, a scripted key reader that records the state at every read,
// a small nested tree, and the checks that trees built elsewhere share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/component_test.h"
#include "tests/support/key_script.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/menu/menu.h"

namespace kor::test {

// The colours of the trees the tests build: light cyan on black, the highlight black on light
// grey, hot letters yellow.
constexpr MenuColours kTestColours = {0x0F, 0x0B, 0x0B, 0x70, 0x0E, 0x0F, 0x03, 0x79};
constexpr FrameChars kPullDownFrame = {0xD1, 0xD4, 0xD1, 0xBE, 0xCD, 0xB3};

constexpr Key kAltQ = AltLetterKey('q');
constexpr Key kAltS = AltLetterKey('s');
constexpr Key kAltX = AltLetterKey('x');

struct Span {
  int x1, y1, x2, y2;
};

// The panel's rectangle and its window's.
void ExpectSpan(const MenuPanel& panel, Span span);
// The labels of the panel's entries in their order.
std::vector<std::string> Labels(const MenuPanel& panel);

// The cells of the screen that differ between two snapshots, as col, row.
std::vector<std::pair<int, int>> Changed(const std::vector<Cell>& a, const std::vector<Cell>& b);
bool Inside(const Rect& rect, int col, int row);

// From the state the setup keys reach, the keys lead to the expected open panels and
// highlights (as Path gives them); neither ends the choice.
struct MoveCase {
  const char* name;
  std::vector<Key> setup;
  const char* start;
  std::vector<Key> keys;
  const char* expected;
};

void PrintTo(const MoveCase& c, std::ostream* os);

// What the choice loop had left when it asked for a key.
struct KeyRead {
  MenuCmd lastCommand = MenuCmd::None;
  std::uint8_t lastChar = 0;
  std::vector<Cell> screen;
  CursorState cursor;
  MouseState mouse;
};

class MenuTest : public test::ComponentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Script(std::initializer_list<Key> keys) { Script(std::vector<Key>(keys)); }
  void Script(const std::vector<Key>& keys);
  // A mouse button whose event lies at col, row when it is read.
  void ScriptClick(int col, int row, Key button = kMouseLeft);
  std::size_t KeysLeft() const { return keys_.size(); }

  // A bar " A " " B " on row 1; A opens V1 (a1 opens the vertical V2: b1 b2; a2 opens the
  // horizontal H3: x y; a3); B has no pull-down.
  void BuildNestedMenu();

  std::uint32_t Choose() { return MenuChoose(menu.get(), lastChar); }
  // Runs the case on the menu built.
  void ExpectMove(const MoveCase& c);
  // Choose, then show again as the application's loop does, ready for the next choice.
  std::uint32_t ChooseAndShow();

  // The open panels bottom first, each given by the label (blanks trimmed) of the entry drawn
  // highlighted: "File/About". "?" marks a panel with no single highlighted entry, "!" one
  // whose highlight is not its current entry, "^" one that is not the pull-down of the panel
  // below.
  std::string Path() const;

  MenuPanel& Bar() const { return *menu->root; }
  MenuPanel& PullDown(int index) const;  // of the bar's entry index (from 0)

  std::unique_ptr<MenuTree> menu;
  std::uint8_t lastChar = 0xAA;
  std::vector<KeyRead> reads;

 private:
  struct ScriptedKey {
    Key key;
    int col = 0, row = 0;  // the mouse event of a button, 0 for a key
  };
  Key NextKey();
  std::deque<ScriptedKey> keys_;
};

}  // namespace kor::test
