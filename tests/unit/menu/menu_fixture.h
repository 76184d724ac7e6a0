// The menu tests' fixture: the screen on a memory backend, the window, key table and menu
// modules freshly initialised, a scripted key reader that records the state at every read,
// and builders for the application's menu and a small nested tree.
#pragma once

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/component_test.h"
#include "tests/support/key_script.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/menu/menu.h"

namespace kor::test {

constexpr MenuColours kAppColours = {0x0F, 0x0B, 0x0B, 0x70, 0x0E, 0x0F, 0x03, 0x79};
constexpr FrameChars kPullDownFrame = {0xD1, 0xD4, 0xD1, 0xBE, 0xCD, 0xB3};

constexpr Key kAltQ = AltLetterKey('q');
constexpr Key kAltS = AltLetterKey('s');
constexpr Key kAltX = AltLetterKey('x');

// What the choice loop had left when it asked for a key.
struct KeyRead {
  std::uint8_t lastCommand = 0;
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

  // The application's own menu: the bar with its three pull-downs.
  void BuildAppMenu(const std::bitset<256>& selectChars = {});
  // A bar " A " " B " on row 1; A opens V1 (a1 opens the vertical V2: b1 b2; a2 opens the
  // horizontal H3: x y; a3); B has no pull-down.
  void BuildNestedMenu();

  std::uint32_t Choose() { return MenuChoose(menu.get(), lastChar); }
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
