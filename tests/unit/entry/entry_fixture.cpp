#include "tests/unit/entry/entry_fixture.h"

#include "sys/clock.h"
#include "tests/support/screen_text.h"
#include "ui/entry/picture.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor::test {
namespace {

constexpr const char* kSwitchPrompts[kUtilitySwitchCount] = {
    "KorMail  -scan : ", "KorMail  -toss : ", "KorNet -export : ", "KorNet -import : ",
    "KorFile        : ", "BasePak        : ", "RostPack       : "};

}  // namespace

// The third clock source becomes a function that does nothing. TearDown puts empty sources back,
// so the replacement doesn't reach later tests.
void EntryEditTest::SetUp() {
  ComponentTest::SetUp();
  ClockSetSources({}, {}, [](int) {});
  EntryKeyReader() = [this] { return NextKey(); };
}

void EntryEditTest::TearDown() {
  ClockSetSources({}, {}, {});
  EXPECT_EQ(keys_.Left(), 0u) << "keys left unread";
}

void EntryEditTest::ScriptText(std::string_view text) {
  keys_.PushText(text);
}

void EntryEditTest::BuildSetupScreen() {
  EntryInit(screen);
  EntryUserSets()[0] = EntryMakeSet(" :HMSehmst");
  EntrySetPromptColour(0x70);
  EntrySetFieldColour(0x7E);
  EntrySetEditColour(0x1F);
  EntryOptionClearFirst(true);
  ASSERT_TRUE(EntryAddLong(screen,
                           {.prompt = "Screen saver   : ",
                            .promptRow = 8,
                            .promptCol = 12,
                            .picture = "999",
                            .row = 8,
                            .col = kFieldCol,
                            .help = 1},
                           0, 999, minutes));
  EntryOptionClearFirst(false);
  EntryOptionCursorAtEnd(true);
  ASSERT_TRUE(EntryAddString(screen,
                             {.prompt = "Time picture   : ",
                              .promptRow = 9,
                              .promptCol = 12,
                              .picture = std::string(11, '1'),
                              .row = 9,
                              .col = kFieldCol,
                              .width = 40,
                              .help = 2},
                             nullptr, EntryBindCounted(timePicture)));
  for (std::uint16_t i = 0; i < kUtilitySwitchCount; ++i) {
    ASSERT_TRUE(EntryAddString(screen,
                               {.prompt = kSwitchPrompts[i],
                                .promptRow = static_cast<std::uint16_t>(12 + i),
                                .promptCol = 12,
                                .picture = std::string(50, 'X'),
                                .row = static_cast<std::uint16_t>(12 + i),
                                .col = kFieldCol,
                                .width = 40,
                                .help = static_cast<std::uint16_t>(3 + i)},
                               nullptr, EntryBindCounted(switches[i])));
  }
}

void EntryEditTest::WatchHooks() {
  screen.preEditHook = [this](EntryScreen& s) { hookIds.push_back(s.currentId); };
}

// The message arrives as a view, so it is copied to stay valid after the hook returns.
void EntryEditTest::ReportErrors() {
  screen.errorHook = [this](EntryScreen&, std::uint8_t code, std::string_view message) {
    errors.push_back({code, std::string(message)});
  };
}

EntryField& EntryEditTest::Field(std::uint16_t id) {
  EntryField* field = EntryFieldById(screen, id);
  EXPECT_NE(field, nullptr);
  return *field;
}

EntryCmd EntryEditTest::EditOne(std::uint16_t id, EntryMode mode) {
  EntryField& field = Field(id);
  screen.current = &field;
  screen.currentId = id;
  field.convert(field, false);
  return EntryEditField(mode, screen, field);
}

// The record is made before the key is returned, so reads[2] shows the effect of the first two
// keys. The row text is empty when no field has the current id.
Key EntryEditTest::NextKey() {
  const EntryField* field = EntryFieldById(screen, screen.currentId);
  reads.push_back({screen.currentId, field != nullptr ? RowText(field->row) : std::string(),
                   CursorSave(), BreakCheck()});
  return keys_.Next();
}

}  // namespace kor::test
