#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/key_commands.h"
#include "tests/support/table_bytes.h"
#include "tests/unit/entry/entry_fixture.h"
#include "ui/entry/entry_edit.h"
#include "ui/screen/key_table.h"

namespace kor::test {
namespace {

TEST(EntryKeyTableTest, HoldsFiftyOneEntriesInHundredEightyFourBytesThenZeros) {
  EntryScreensInit();
  const EntryKeyTableBytes& table = EntryKeyTable();
  std::size_t pos = 0;
  int entries = 0;
  while (table[pos] != 0) {
    pos += table[pos] + 1u;
    ++entries;
  }
  EXPECT_EQ(entries, 51);
  EXPECT_EQ(pos, 184u);
  EXPECT_TRUE(std::all_of(table.begin() + 184, table.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(EntryKeyTableTest, InitPutsBackTheTableAndTheSlots) {
  EntryScreensInit();
  EntryKeyTable()[0] = 0;
  EntryInsertMode() = false;
  EntryLastCommand() = 9;
  EntryMouseEnabled() = true;
  EntryHelpHook() = [](std::uint8_t, const void*, std::uint16_t) {};
  EntryKeyReader() = nullptr;
  EntryScreensInit();
  EXPECT_EQ(EntryKeyTable()[0], 2);
  EXPECT_TRUE(EntryInsertMode());
  EXPECT_EQ(EntryLastCommand(), 0);
  EXPECT_FALSE(EntryMouseEnabled());
  EXPECT_FALSE(EntryHelpHook());
  EXPECT_TRUE(EntryKeyReader());
}

using test::KeyCommandCase;

class EntryKeyCaseTest : public ::testing::TestWithParam<KeyCommandCase> {};

TEST_P(EntryKeyCaseTest, ReadsAsItsCommand) {
  KeyTablesInit();
  EntryScreensInit();
  EXPECT_TRUE(test::KeysGiveCommand(EntryKeyTable(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EntryKeyCaseTest,
    ::testing::Values(KeyCommandCase{"CtrlP", {CtrlKey('P')}, EntryCmdCtrlChar},
                      KeyCommandCase{"CtrlQCtrlL", {CtrlKey('Q'), Letter('l')}, EntryCmdRestore},
                      KeyCommandCase{"CtrlQR", {CtrlKey('Q'), Letter('R')}, EntryCmdFirstField},
                      KeyCommandCase{"CtrlQCtrlC", {CtrlKey('Q'), CtrlKey('C')}, EntryCmdLastField},
                      KeyCommandCase{"CtrlKD", {CtrlKey('K'), Letter('d')}, EntryCmdDone},
                      KeyCommandCase{"CtrlBackspace", {kKeyCtrlBackspace}, EntryCmdBackspace},
                      KeyCommandCase{"Blank", {Letter(' ')}, EntryCmdIncrement},
                      KeyCommandCase{"Minus", {Letter('-')}, EntryCmdDecrement},
                      KeyCommandCase{"CtrlEnter", {kKeyCtrlEnter}, EntryCmdDone},
                      KeyCommandCase{"CtrlBreak", {kKeyBreak}, EntryCmdQuit},
                      KeyCommandCase{"Esc", {kKeyEsc}, EntryCmdQuit},
                      KeyCommandCase{"CtrlPgDn", {kKeyCtrlPgDn}, EntryCmdLastField},
                      KeyCommandCase{"MiddleButton", {kMouseMiddle}, EntryCmdEnter},
                      KeyCommandCase{"LeftButton", {kMouseLeft}, EntryCmdClick},
                      KeyCommandCase{"PlainLetter", {Letter('a')}, EntryCmdChar},
                      KeyCommandCase{"UnboundF2", {FunctionKey(2)}, EntryCmdNone}),
    CaseName());

}  // namespace
}  // namespace kor::test

namespace kor::test {
namespace {

// The table the bindings build, byte for byte as it was written by hand before.
TEST(EntryKeyTableTest, DefaultBindingsGiveTheTableBytes) {
  EntryScreensInit();
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      0x02, 0x10, EntryCmdCtrlChar,
      0x02, 0x12, EntryCmdRestore,
      0x03, 0x11, 0x0C, EntryCmdRestore,
      0x03, 0x00, 0x47, EntryCmdHome,
      0x03, 0x11, 0x13, EntryCmdHome,
      0x03, 0x00, 0x4F, EntryCmdEnd,
      0x03, 0x11, 0x04, EntryCmdEnd,
      0x03, 0x00, 0x4B, EntryCmdLeft,
      0x02, 0x13, EntryCmdLeft,
      0x03, 0x00, 0x4D, EntryCmdRight,
      0x02, 0x04, EntryCmdRight,
      0x03, 0x00, 0x73, EntryCmdWordLeft,
      0x02, 0x01, EntryCmdWordLeft,
      0x03, 0x00, 0x74, EntryCmdWordRight,
      0x02, 0x06, EntryCmdWordRight,
      0x02, 0x08, EntryCmdBackspace,
      0x02, 0x7F, EntryCmdBackspace,
      0x03, 0x00, 0x53, EntryCmdDelete,
      0x02, 0x07, EntryCmdDelete,
      0x02, 0x19, EntryCmdClearField,
      0x03, 0x00, 0x75, EntryCmdDeleteToEnd,
      0x03, 0x11, 0x19, EntryCmdDeleteToEnd,
      0x03, 0x00, 0x77, EntryCmdDeleteToStart,
      0x02, 0x14, EntryCmdDeleteWord,
      0x03, 0x00, 0x52, EntryCmdInsertToggle,
      0x03, 0x00, 0x3B, EntryCmdHelp,
      0x03, 0x00, 0xED, EntryCmdHelp,
      0x02, 0x09, EntryCmdTab,
      0x03, 0x00, 0x0F, EntryCmdBackTab,
      0x02, 0x2B, EntryCmdIncrement,
      0x02, 0x20, EntryCmdIncrement,
      0x02, 0x2D, EntryCmdDecrement,
      0x02, 0x0D, EntryCmdEnter,
      0x03, 0x00, 0xEC, EntryCmdEnter,
      0x03, 0x00, 0x50, EntryCmdDown,
      0x02, 0x18, EntryCmdDown,
      0x03, 0x00, 0x48, EntryCmdUp,
      0x02, 0x05, EntryCmdUp,
      0x03, 0x00, 0x51, EntryCmdPageDown,
      0x03, 0x00, 0x49, EntryCmdPageUp,
      0x03, 0x00, 0x84, EntryCmdFirstField,
      0x03, 0x11, 0x12, EntryCmdFirstField,
      0x03, 0x00, 0x76, EntryCmdLastField,
      0x03, 0x11, 0x03, EntryCmdLastField,
      0x02, 0x0A, EntryCmdDone,
      0x03, 0x0B, 0x04, EntryCmdDone,
      0x03, 0x00, 0x44, EntryCmdDone,
      0x03, 0x00, 0x00, EntryCmdQuit,
      0x02, 0x1B, EntryCmdQuit,
      0x03, 0x00, 0xEE, EntryCmdQuit,
      0x03, 0x00, 0xEF, EntryCmdClick,
      0x00,
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(EntryKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test
