#include "tests/unit/entry/line_fixture.h"

#include "tests/support/screen_text.h"
#include "ui/screen/key_table.h"

namespace kor::test {

void LineTest::SetUp() {
  ScreenInit(&backend);
  KeyTablesInit();
  LineInit();
  LineKeyReader() = [this] { return NextKey(); };
}

void LineTest::TearDown() {
  EXPECT_TRUE(keys_.empty()) << keys_.size() << " keys left unread";
}

void LineTest::Script(const std::vector<Key>& keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void LineTest::ScriptText(std::string_view text) {
  for (char c : text) keys_.push_back(Letter(c));
}

std::string LineTest::Edit(std::string text, std::uint8_t maxLen, Attr ctrlAttr) {
  EditLine("Name: ", kRow, kCol, maxLen, kPromptAttr, kTextAttr, ctrlAttr, escaped, text);
  return text;
}

std::string LineTest::Area(int width) const {
  return RowText(kRow, kFieldCol, kFieldCol + width - 1);
}

// Esc once the script runs out, so that no loop under test can hang.
Key LineTest::NextKey() {
  reads.push_back({RowText(watchRow), CursorSave(), BreakCheck()});
  if (keys_.empty()) {
    ADD_FAILURE() << "the editor read more keys than were scripted";
    return kKeyEsc;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace kor::test
