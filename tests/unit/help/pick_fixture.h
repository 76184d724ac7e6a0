// The pick list tests' fixture: the screen on a memory backend, the window, key table and
// pick list modules freshly initialised, a framed window to run lists in, an item provider
// that counts its calls, and a scripted key reader that records the state at every read.
#pragma once

#include <gtest/gtest.h>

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
#include "ui/help/pick_list.h"
#include "ui/screen/window.h"

namespace kor::test {

constexpr PickColours kColours = {0x17, 0x1E, 0x1C, 0x70, 0x1A, 0x2A, 0x18};
constexpr Attr kItemAttr = kColours.item;
constexpr Attr kFrameAttr = kColours.frame;
constexpr Attr kCurrentAttr = kColours.current;
constexpr Attr kWindowFrameAttr = 0x13;  // differs from kFrameAttr, to see what the list writes

// What the list had drawn and set when it asked for a key.
struct PickRead {
  std::vector<Cell> screen;
  CursorState cursor;
  bool breakCheck = false;
  std::vector<std::uint16_t> provided;  // items asked for since the previous read
};

class PickListTest : public test::ComponentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window whose inner area is left, top, width x height, shown unless asked not to.
  void MakeWindow(int left, int top, int width, int height, bool framed = true, bool show = true);
  const Rect& Inner() const { return window->inner; }
  int Bottom() const { return window->inner.y2 + 1; }  // the frame row below the items

  void Script(std::initializer_list<Key> keys) { keys_.Push(keys); }
  std::size_t KeysLeft() const { return keys_.Left(); }

  // Runs the list over count items "Item n" from (choice, firstRow), left in those members.
  void Run(std::uint16_t count, std::uint16_t startChoice, std::uint16_t startRow,
           bool eraseOnExit = false);

  // The items of the inner area's rows, blanks trimmed, and the item with the highlight
  // (0 when no single row has it).
  std::vector<std::string> Rows() const;
  int HighlightedRow() const;

  std::unique_ptr<FramedWindow> window;
  PickItemText items;
  std::vector<std::string> texts;  // item n's text is texts[n - 1] when set, else "Item n"
  std::vector<std::uint16_t> provided;
  std::vector<PickRead> reads;
  std::uint16_t choice = 0;
  std::uint16_t firstRow = 0;

 private:
  Key NextKey();
  KeyScript keys_;
};

// The rows that differ between two screens.
std::vector<int> ChangedRows(const std::vector<Cell>& a, const std::vector<Cell>& b);

}  // namespace kor::test
