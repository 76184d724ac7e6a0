// The entry screen tests' fixture: the screen on a memory backend, the key tables and entry
// modules freshly initialised, the setup screen's nine fields built against local variables,
// and a scripted key reader that records what the editor showed when it asked for each key.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "sys/counted_string.h"
#include "tests/support/component_test.h"
#include "tests/support/key_script.h"
#include "tests/support/memory_backend.h"
#include "tests/unit/entry/line_fixture.h"  // Letter, Ctrl, CaseName
#include "ui/entry/entry_edit.h"
#include "ui/entry/entry_screen.h"

namespace kor::test {

// The form the tests edit has the shape of a settings form: a number, a time picture and seven
// switch strings.
constexpr std::size_t kTimePictureCapacity = 12;
constexpr std::size_t kSwitchesCapacity = 50;
constexpr std::size_t kUtilitySwitchCount = 7;

struct EntryRead {
  std::uint16_t currentId = 0;
  std::string row;  // the row of the current field, as text
  CursorState cursor;
  bool breakCheck = true;
};

struct EntryError {
  std::uint8_t code = 0;
  std::string message;
  bool operator==(const EntryError&) const = default;
};

class EntryEditTest : public test::ComponentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void Script(const std::vector<Key>& keys) { keys_.Push(keys); }
  void ScriptText(std::string_view text);

  // The fields of the setup screen: 0 the minutes ("999"), 1 the time picture (11 × '1'),
  // 2 to 8 the switches (50 × 'X', 40 wide).
  void BuildSetupScreen();
  // Pre-edit hook calls and errors are recorded from here on.
  void WatchHooks();
  void ReportErrors();
  EntryField& Field(std::uint16_t id);
  // Loads the field from its variable and edits it alone.
  EntryCmd EditOne(std::uint16_t id, EntryMode mode = EntryMode::Enter);
  int Beeps() const { return static_cast<int>(backend.Tones().size()); }

 public:
  static constexpr int kFieldCol = 29;

 protected:
  EntryScreen screen;
  std::int32_t minutes = 5;
  CountedString<kTimePictureCapacity> timePicture;
  std::array<CountedString<kSwitchesCapacity>, kUtilitySwitchCount> switches{};
  std::vector<EntryRead> reads;
  std::vector<std::uint16_t> hookIds;  // currentId at each pre-edit hook call
  std::vector<EntryError> errors;

 private:
  Key NextKey();
  KeyScript keys_;
};

}  // namespace kor::test
