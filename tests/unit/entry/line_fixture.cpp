/*
 * Feeds the line editor scripted keys through its key reader hook and, just before handing out
 * each key, stores the watched row, cursor and break check, so that reads[n] shows the effect of
 * the first n keys.
 */
#include "tests/unit/entry/line_fixture.h"

#include "tests/support/screen_text.h"
#include "ui/screen/key_table.h"

namespace kor::test {

void LineTest::SetUp() {
  ComponentTest::SetUp();
  LineKeyReader() = [this] { return NextKey(); };
}

void LineTest::TearDown() {
  // A prompt that ends too early leaves scripted keys behind and fails here.
  EXPECT_EQ(keys_.Left(), 0u) << "keys left unread";
}

void LineTest::Script(const std::vector<Key>& keys) {
  keys_.Push(keys);
}

void LineTest::ScriptText(std::string_view text) {
  keys_.PushText(text);
}

std::string LineTest::Edit(std::string text, std::uint8_t maxLen, Attr ctrlAttr) {
  EditLine("Name: ", kRow, kCol, maxLen, kPromptAttr, kTextAttr, ctrlAttr, escaped, text);
  return text;
}

std::string LineTest::Area(int width) const {
  return RowText(kRow, kFieldCol, kFieldCol + width - 1);
}

Key LineTest::NextKey() {
  reads.push_back({RowText(watchRow), CursorSave(), BreakCheck()});
  return keys_.Next();
}

}  // namespace kor::test
