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
  // The length byte counts the key bytes and the command but not itself, hence the + 1. The 20
  // entries of length 2 take 3 bytes each and the 31 of length 3 take 4, which gives 60 + 124 =
  // 184.
  while (table[pos] != 0) {
    pos += table[pos] + 1u;
    ++entries;
  }
  EXPECT_EQ(entries, 51);
  EXPECT_EQ(pos, 184u);
  // Byte 184 is the closing zero length; the bytes behind it must be zero as well, so no leftovers
  // follow the last entry.
  EXPECT_TRUE(std::all_of(table.begin() + 184, table.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(EntryKeyTableTest, InitPutsBackTheTableAndTheSlots) {
  EntryScreensInit();
  EntryKeyTable()[0] = 0;
  EntryInsertMode() = false;
  EntryLastCommand() = EntryCmd::WordRight;
  EntryMouseEnabled() = true;
  EntryHelpHook() = [](std::uint8_t, const void*, std::uint16_t) {};
  EntryKeyReader() = nullptr;
  EntryScreensInit();
  EXPECT_EQ(EntryKeyTable()[0], 2);
  EXPECT_TRUE(EntryInsertMode());
  EXPECT_EQ(EntryLastCommand(), EntryCmd::None);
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
    ::testing::Values(KeyCommandCase{"CtrlP", {CtrlKey('P')}, EntryCmd::CtrlChar},
                      KeyCommandCase{"CtrlQCtrlL", {CtrlKey('Q'), Letter('l')}, EntryCmd::Restore},
                      KeyCommandCase{"CtrlQR", {CtrlKey('Q'), Letter('R')}, EntryCmd::FirstField},
                      KeyCommandCase{
                          "CtrlQCtrlC", {CtrlKey('Q'), CtrlKey('C')}, EntryCmd::LastField},
                      KeyCommandCase{"CtrlKD", {CtrlKey('K'), Letter('d')}, EntryCmd::Done},
                      KeyCommandCase{"CtrlBackspace", {kKeyCtrlBackspace}, EntryCmd::Backspace},
                      KeyCommandCase{"Blank", {Letter(' ')}, EntryCmd::Increment},
                      KeyCommandCase{"Minus", {Letter('-')}, EntryCmd::Decrement},
                      KeyCommandCase{"CtrlEnter", {kKeyCtrlEnter}, EntryCmd::Done},
                      KeyCommandCase{"CtrlBreak", {kKeyBreak}, EntryCmd::Quit},
                      KeyCommandCase{"Esc", {kKeyEsc}, EntryCmd::Quit},
                      KeyCommandCase{"CtrlPgDn", {kKeyCtrlPgDn}, EntryCmd::LastField},
                      KeyCommandCase{"MiddleButton", {kMouseMiddle}, EntryCmd::Enter},
                      KeyCommandCase{"LeftButton", {kMouseLeft}, EntryCmd::Click},
                      KeyCommandCase{"PlainLetter", {Letter('a')}, EntryCmd::Char},
                      KeyCommandCase{"UnboundF2", {FunctionKey(2)}, EntryCmd::None}),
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
      0x02, 0x10, CommandByte(EntryCmd::CtrlChar),
      0x02, 0x12, CommandByte(EntryCmd::Restore),
      0x03, 0x11, 0x0C, CommandByte(EntryCmd::Restore),
      0x03, 0x00, 0x47, CommandByte(EntryCmd::Home),
      0x03, 0x11, 0x13, CommandByte(EntryCmd::Home),
      0x03, 0x00, 0x4F, CommandByte(EntryCmd::End),
      0x03, 0x11, 0x04, CommandByte(EntryCmd::End),
      0x03, 0x00, 0x4B, CommandByte(EntryCmd::Left),
      0x02, 0x13, CommandByte(EntryCmd::Left),
      0x03, 0x00, 0x4D, CommandByte(EntryCmd::Right),
      0x02, 0x04, CommandByte(EntryCmd::Right),
      0x03, 0x00, 0x73, CommandByte(EntryCmd::WordLeft),
      0x02, 0x01, CommandByte(EntryCmd::WordLeft),
      0x03, 0x00, 0x74, CommandByte(EntryCmd::WordRight),
      0x02, 0x06, CommandByte(EntryCmd::WordRight),
      0x02, 0x08, CommandByte(EntryCmd::Backspace),
      0x02, 0x7F, CommandByte(EntryCmd::Backspace),
      0x03, 0x00, 0x53, CommandByte(EntryCmd::Delete),
      0x02, 0x07, CommandByte(EntryCmd::Delete),
      0x02, 0x19, CommandByte(EntryCmd::ClearField),
      0x03, 0x00, 0x75, CommandByte(EntryCmd::DeleteToEnd),
      0x03, 0x11, 0x19, CommandByte(EntryCmd::DeleteToEnd),
      0x03, 0x00, 0x77, CommandByte(EntryCmd::DeleteToStart),
      0x02, 0x14, CommandByte(EntryCmd::DeleteWord),
      0x03, 0x00, 0x52, CommandByte(EntryCmd::InsertToggle),
      0x03, 0x00, 0x3B, CommandByte(EntryCmd::Help),
      0x03, 0x00, 0xED, CommandByte(EntryCmd::Help),
      0x02, 0x09, CommandByte(EntryCmd::Tab),
      0x03, 0x00, 0x0F, CommandByte(EntryCmd::BackTab),
      0x02, 0x2B, CommandByte(EntryCmd::Increment),
      0x02, 0x20, CommandByte(EntryCmd::Increment),
      0x02, 0x2D, CommandByte(EntryCmd::Decrement),
      0x02, 0x0D, CommandByte(EntryCmd::Enter),
      0x03, 0x00, 0xEC, CommandByte(EntryCmd::Enter),
      0x03, 0x00, 0x50, CommandByte(EntryCmd::Down),
      0x02, 0x18, CommandByte(EntryCmd::Down),
      0x03, 0x00, 0x48, CommandByte(EntryCmd::Up),
      0x02, 0x05, CommandByte(EntryCmd::Up),
      0x03, 0x00, 0x51, CommandByte(EntryCmd::PageDown),
      0x03, 0x00, 0x49, CommandByte(EntryCmd::PageUp),
      0x03, 0x00, 0x84, CommandByte(EntryCmd::FirstField),
      0x03, 0x11, 0x12, CommandByte(EntryCmd::FirstField),
      0x03, 0x00, 0x76, CommandByte(EntryCmd::LastField),
      0x03, 0x11, 0x03, CommandByte(EntryCmd::LastField),
      0x02, 0x0A, CommandByte(EntryCmd::Done),
      0x03, 0x0B, 0x04, CommandByte(EntryCmd::Done),
      0x03, 0x00, 0x44, CommandByte(EntryCmd::Done),
      0x03, 0x00, 0x00, CommandByte(EntryCmd::Quit),
      0x02, 0x1B, CommandByte(EntryCmd::Quit),
      0x03, 0x00, 0xEE, CommandByte(EntryCmd::Quit),
      0x03, 0x00, 0xEF, CommandByte(EntryCmd::Click),
      0x00,
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(EntryKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test
