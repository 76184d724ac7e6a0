#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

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

struct KeyCase {
  const char* name;
  std::vector<Key> keys;
  std::uint8_t command;
};

class EntryKeyCaseTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(EntryKeyCaseTest, ReadsAsItsCommand) {
  KeyTablesInit();
  EntryScreensInit();
  std::size_t next = 0;
  const std::vector<Key>& keys = GetParam().keys;
  Key last = 0;
  EXPECT_EQ(ReadCommand(
                EntryKeyTable(), [&] { return keys[next++]; }, last),
            GetParam().command);
  EXPECT_EQ(next, keys.size());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, EntryKeyCaseTest,
    ::testing::Values(KeyCase{"CtrlP", {Ctrl('P')}, EntryCmdCtrlChar},
                      KeyCase{"CtrlQCtrlL", {Ctrl('Q'), Letter('l')}, EntryCmdRestore},
                      KeyCase{"CtrlQR", {Ctrl('Q'), Letter('R')}, EntryCmdFirstField},
                      KeyCase{"CtrlQCtrlC", {Ctrl('Q'), Ctrl('C')}, EntryCmdLastField},
                      KeyCase{"CtrlKD", {Ctrl('K'), Letter('d')}, EntryCmdDone},
                      KeyCase{"CtrlBackspace", {kKeyCtrlBackspace}, EntryCmdBackspace},
                      KeyCase{"Blank", {Letter(' ')}, EntryCmdIncrement},
                      KeyCase{"Minus", {Letter('-')}, EntryCmdDecrement},
                      KeyCase{"CtrlEnter", {kKeyCtrlEnter}, EntryCmdDone},
                      KeyCase{"CtrlBreak", {kKeyBreak}, EntryCmdQuit},
                      KeyCase{"Esc", {kKeyEsc}, EntryCmdQuit},
                      KeyCase{"CtrlPgDn", {kKeyCtrlPgDn}, EntryCmdLastField},
                      KeyCase{"MiddleButton", {kMouseMiddle}, EntryCmdEnter},
                      KeyCase{"LeftButton", {kMouseLeft}, EntryCmdClick},
                      KeyCase{"PlainLetter", {Letter('a')}, EntryCmdChar},
                      KeyCase{"UnboundF2", {FunctionKey(2)}, EntryCmdNone}),
    CaseName());

}  // namespace
}  // namespace kor::test
