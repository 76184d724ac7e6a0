// The line editor tests' fixture: the screen on a memory backend, the key table and line
// editor modules freshly initialised, and a scripted key reader that records what the editor
// had shown and set when it asked for each key.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/component_test.h"
#include "tests/support/key_script.h"
#include "tests/support/memory_backend.h"
#include "ui/entry/line_editor.h"

namespace kor::test {

struct LineRead {
  std::string row;  // the watched row as text
  CursorState cursor;
  bool breakCheck = true;
};

class LineTest : public test::ComponentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Script(std::initializer_list<Key> keys) { Script(std::vector<Key>(keys)); }
  void Script(const std::vector<Key>& keys);
  void ScriptText(std::string_view text);

  // EditLine with the prompt "Name: " at column kCol of the watched row.
  std::string Edit(std::string text, std::uint8_t maxLen = 10, Attr ctrlAttr = kCtrlAttr);
  // The area's cells as text, kCol + 6 on.
  std::string Area(int width) const;

 public:
  static constexpr int kRow = 5;
  static constexpr int kCol = 10;
  static constexpr int kFieldCol = kCol + 6;
  static constexpr Attr kPromptAttr = 0x0B;
  static constexpr Attr kTextAttr = 0x1A;
  static constexpr Attr kCtrlAttr = 0x1C;

 protected:
  std::vector<LineRead> reads;
  bool escaped = false;
  int watchRow = kRow;

 private:
  Key NextKey();
  KeyScript keys_;
};

}  // namespace kor::test
