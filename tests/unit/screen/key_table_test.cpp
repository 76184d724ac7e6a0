#include "ui/screen/key_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

#include "tests/support/memory_backend.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

constexpr Key kCtrlA = 0x01;
constexpr Key kCtrlK = 0x0B;
constexpr Key kCtrlQ = 0x11;
constexpr Key kCtrlR = 0x12;
constexpr Key kCtrlB = 0x02;

// Up -> 2, Esc -> 8, Ctrl-Q Ctrl-R -> 11, F1 -> 5, left mouse button -> 12.
const std::vector<std::uint8_t> kTable = {0x03, 0x00, 0x48, 0x02,  //
                                          0x02, 0x1B, 0x08,        //
                                          0x03, 0x11, 0x12, 0x0B,  //
                                          0x03, 0x00, 0x3B, 0x05,  //
                                          0x03, 0x00, 0xEF, 0x0C,  //
                                          0x00};

// Hands out scripted keys and counts how many were taken.
struct ScriptedReader {
  std::vector<Key> keys;
  // Position of the next key as well as the count, so it never exceeds the number of scripted
  // keys.
  std::size_t taken = 0;

  KeyReader Reader() {
    // A read past the script yields Esc and is not counted. The reader refers to this object,
    // which has to outlive its use.
    return [this] { return taken < keys.size() ? keys[taken++] : kKeyEsc; };
  }
};

class KeyTableTest : public ::testing::Test {
 protected:
  // Restores the folding of second keys, which a test may have switched off.
  void SetUp() override { KeyTablesInit(); }

  std::uint8_t Read(std::span<const std::uint8_t> table, std::vector<Key> keys) {
    // A new script also sets the count back to 0, so taken refers to the latest Read alone.
    script = {std::move(keys), 0};
    return ReadCommand(table, script.Reader(), lastKey);
  }

  ScriptedReader script;
  // Starts with a value that none of the scripts contain, so a reader that never reports its last
  // key is noticed.
  Key lastKey = 0xFFFF;
};

struct ReadCase {
  const char* name;
  std::vector<Key> keys;  // all of them are read
  std::uint8_t command;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class ReadCommandTest : public KeyTableTest, public ::testing::WithParamInterface<ReadCase> {};

// The count shows that a sequence is consumed as a whole, and that no key after it is touched. The
// last key is reported as typed: 'r' after Ctrl-Q, not the Ctrl-R it was matched as.
TEST_P(ReadCommandTest, ReadsTheSequenceAndReportsTheLastKey) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(Read(kTable, c.keys), c.command);
  EXPECT_EQ(script.taken, c.keys.size());
  EXPECT_EQ(lastKey, c.keys.back());
}

// After a prefix, a letter counts as its control key: 'r' (0x72) and 'R' (0x52) both match 0x12.
// Once Ctrl-Q has started a sequence, an unbound second key gives 0, even a letter that would give
// 1 on its own.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ReadCommandTest,
    ::testing::Values(
        ReadCase{"UpAfterOneKey", {kKeyUp}, 2}, ReadCase{"Esc", {kKeyEsc}, 8},
        ReadCase{"MouseButton", {kMouseLeft}, 12}, ReadCase{"CtrlQLowerR", {kCtrlQ, 'r'}, 11},
        ReadCase{"CtrlQUpperR", {kCtrlQ, 'R'}, 11}, ReadCase{"CtrlQCtrlR", {kCtrlQ, kCtrlR}, 11},
        ReadCase{"CtrlQUnboundLetterConsumesBoth", {kCtrlQ, 'X'}, 0},
        ReadCase{"CtrlQExtendedKey", {kCtrlQ, kKeyUp}, 0}, ReadCase{"UnboundLetter", {'a'}, 1},
        ReadCase{"Blank", {' '}, 1}, ReadCase{"HighCharacter", {0xE1}, 1},
        ReadCase{"Delete", {0x7F}, 0}, ReadCase{"CtrlA", {kCtrlA}, 0},
        ReadCase{"UnboundFunctionKey", {FunctionKey(2)}, 0}),
    [](const auto& param) { return param.param.name; });

TEST_F(KeyTableTest, WithoutMappingASecondLetterStaysItself) {
  MapSequenceKeys() = false;
  EXPECT_EQ(Read(kTable, {kCtrlQ, 'r'}), 0);
  EXPECT_EQ(Read(kTable, {kCtrlQ, kCtrlR}), 11);
  KeyTablesInit();
  EXPECT_TRUE(MapSequenceKeys());
}

// Folding a first key would turn ordinary typing into commands: 'r' would run the binding of
// Ctrl-R instead of arriving as a character.
TEST_F(KeyTableTest, FirstKeyIsNeverFolded) {
  const std::vector<std::uint8_t> table = {0x02, 0x12, 0x07, 0x00};
  EXPECT_EQ(Read(table, {'r'}), 1);
  EXPECT_EQ(Read(table, {kCtrlR}), 7);
}

// A default-constructed KeyReader holds no function, so the keys have to come from the screen's
// backend. No starved read means that just the two pushed keys were asked for.
TEST_F(KeyTableTest, AnEmptyReaderSlotReadsTheKeyboard) {
  test::MemoryBackend backend;
  ScreenInit(&backend);
  backend.PushKeys({kCtrlQ, 'r'});
  EXPECT_EQ(ReadCommand(kTable, KeyReader{}, lastKey), 11);
  EXPECT_EQ(lastKey, 'r');
  EXPECT_EQ(backend.StarvedReads(), 0);
  // Detaches the backend before it goes out of scope, as the screen would otherwise keep a pointer
  // to it.
  ScreenInit(nullptr);
}

// A table with no terminator, or an entry running past the end, ends at the end of the span.
TEST_F(KeyTableTest, MalformedTablesEndAtTheSpan) {
  const std::vector<std::uint8_t> unterminated = {0x03, 0x00, 0x48, 0x02};
  EXPECT_EQ(Read(unterminated, {kKeyDown}), 0);
  EXPECT_EQ(Read(unterminated, {kKeyUp}), 2);
  // The second entry claims 5 bytes but only 2 follow. It must not count as a match or as a prefix
  // of Up, so a single key is read and the result is 0.
  const std::vector<std::uint8_t> truncated = {0x02, 0x1B, 0x08, 0x05, 0x00, 0x48};
  EXPECT_EQ(Read(truncated, {kKeyUp}), 0);
  EXPECT_EQ(script.taken, 1u);
  EXPECT_EQ(Read(std::span<const std::uint8_t>{}, {'q'}), 1);
}

TEST_F(KeyTableTest, OverlongEntryCannotOverrunTheSequence) {
  // Eight key bytes: Up four times. The reader stops when a fourth key would not fit.
  const std::vector<std::uint8_t> table = {0x09, 0, 0x48, 0, 0x48, 0, 0x48, 0, 0x48, 0x04, 0};
  EXPECT_EQ(Read(table, {kKeyUp, kKeyUp, kKeyUp, kKeyUp}), 0);
  EXPECT_EQ(script.taken, 4u);
  // An entry without key bytes is a prefix of everything.
  const std::vector<std::uint8_t> empty = {0x01, 0x04, 0x00};
  // Nothing can complete the match, so reading goes on until the sequence is full. Letters take
  // one byte each, which is why more of them fit than extended keys.
  EXPECT_EQ(Read(empty, {'a', 'b', 'c', 'd', 'e', 'f', 'g'}), 0);
  EXPECT_EQ(script.taken, 7u);
}

// The table with spare zero capacity behind it.
std::vector<std::uint8_t> WithSpare(std::size_t spare) {
  // Drops the terminator of kTable, leaving 19 used bytes. A spare of 1 gives just a new
  // terminator, and anything above that is room for entries.
  std::vector<std::uint8_t> table(kTable.begin(), kTable.end() - 1);
  table.resize(table.size() + spare, 0);
  return table;
}

TEST_F(KeyTableTest, AddingOverAnExistingSequenceReplacesItsCommand) {
  std::vector<std::uint8_t> table = WithSpare(1);
  const std::vector<std::uint8_t> before = table;
  // Needs no free room, since the entry for Up already has the right length.
  ASSERT_TRUE(AddCommand(table, table.size(), 7, 1, kKeyUp, 0));
  EXPECT_EQ(table[3], 7);
  EXPECT_EQ(Read(table, {kKeyUp}), 7);
  // Puts the old command back, so that the comparison proves no other byte was changed.
  table[3] = 2;
  EXPECT_EQ(table, before);
}

TEST_F(KeyTableTest, DisablingThenAddingReusesTheEntry) {
  std::vector<std::uint8_t> table = WithSpare(1);
  // Without the terminator, so this capacity ends exactly behind the last entry.
  const std::size_t used = table.size() - 1;
  // Command 0 disables a binding. The entry keeps its length, so those behind it stay reachable,
  // and its key bytes become 0xFF.
  ASSERT_TRUE(AddCommand(table, used, 0, 1, kKeyEsc, 0));
  EXPECT_EQ((std::vector<std::uint8_t>(table.begin() + 4, table.begin() + 7)),
            (std::vector<std::uint8_t>{0x02, 0xFF, 0x00}));
  EXPECT_EQ(Read(table, {kKeyEsc}), 0);
  // No spare capacity at all: only the disabled entry of the same length has room.
  ASSERT_TRUE(AddCommand(table, used, 9, 1, kKeyEnter, 0));
  EXPECT_EQ((std::vector<std::uint8_t>(table.begin() + 4, table.begin() + 7)),
            (std::vector<std::uint8_t>{0x02, 0x0D, 0x09}));
  EXPECT_EQ(table.back(), 0);
  EXPECT_EQ(Read(table, {kKeyEnter}), 9);
  // A sequence of another length finds no room.
  EXPECT_FALSE(AddCommand(table, used, 3, 1, kKeyDown, 0));
}

// Character FFh is what a disabled entry's key bytes are made of.
TEST_F(KeyTableTest, ADisabledEntryNeverMatchesTheCharacterFF) {
  std::vector<std::uint8_t> table = WithSpare(8);
  const std::size_t capacity = table.size() - 1;
  // Leaves an entry with two 0xFF key bytes. If it still counted as a prefix, the character 0xFF
  // would wait for a second key instead of returning at once.
  ASSERT_TRUE(AddCommand(table, capacity, 0, 2, kCtrlQ, kCtrlR));
  EXPECT_EQ(Read(table, {0xFF, 'x'}), 1);
  EXPECT_EQ(script.taken, 1u);
  // The disabled entry has two key bytes and this needs one, so the binding goes behind the
  // existing entries.
  ASSERT_TRUE(AddCommand(table, capacity, 6, 1, 0xFF, 0));
  // Puts a disabled entry with the same single key byte ahead of the live one. Reading and looking
  // up must both pass over it to reach command 6.
  ASSERT_TRUE(AddCommand(table, capacity, 0, 1, kKeyEsc, 0));
  EXPECT_EQ(Read(table, {0xFF, 'x'}), 6);
  EXPECT_EQ(script.taken, 1u);
  int count = 0;
  Key key1 = 0;
  Key key2 = 0;
  FindCommandKeys(table, 6, count, key1, key2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(key1, 0xFF);
}

// A binding and the room it takes: 1 + 1 + 1 = 3 bytes for a plain key, 1 + 4 + 1 = 6 for two
// extended ones.
struct CapacityCase {
  const char* name;
  int keyCount;
  Key key1, key2;
  std::size_t entryBytes;  // length byte, key bytes, command
};

void PrintTo(const CapacityCase& c, std::ostream* os) {
  *os << c.name;
}

class AddCapacityTest : public KeyTableTest, public ::testing::WithParamInterface<CapacityCase> {};

// For a plain key the table has 19 used bytes and 3 + 1 spare ones. Capacity 21 is refused without
// a change, and 22 succeeds, leaving the last byte as terminator.
TEST_P(AddCapacityTest, ExactRoomSucceedsAndOneByteLessFails) {
  const CapacityCase& c = GetParam();
  std::vector<std::uint8_t> table = WithSpare(c.entryBytes + 1);
  const std::size_t used = kTable.size() - 1;
  const std::vector<std::uint8_t> before = table;
  EXPECT_FALSE(AddCommand(table, used + c.entryBytes - 1, 20, c.keyCount, c.key1, c.key2));
  EXPECT_EQ(table, before);
  ASSERT_TRUE(AddCommand(table, used + c.entryBytes, 20, c.keyCount, c.key1, c.key2));
  // The length byte does not count itself, hence one less than the room taken.
  EXPECT_EQ(table[used], c.entryBytes - 1);
  EXPECT_EQ(table.back(), 0);  // still terminated
  std::vector<Key> keys = {c.key1};
  if (c.keyCount == 2) keys.push_back(c.key2);
  EXPECT_EQ(Read(table, keys), 20);
  EXPECT_EQ(Read(table, {'z'}), 1);
}

INSTANTIATE_TEST_SUITE_P(Entries, AddCapacityTest,
                         ::testing::Values(CapacityCase{"PlainKey", 1, 'a', 0, 3},
                                           CapacityCase{"ExtendedKey", 1, kKeyPgDn, 0, 4},
                                           CapacityCase{"TwoPlainKeys", 2, kCtrlK, kCtrlB, 4},
                                           CapacityCase{"TwoExtendedKeys", 2, kKeyHome, kKeyEnd,
                                                        6}),
                         [](const auto& param) { return param.param.name; });

// The capacity is the caller's claim and the span is the real limit. Here 119 bytes are claimed
// but 19 exist, all of them used.
TEST_F(KeyTableTest, CapacityBeyondTheSpanIsNotWritten) {
  std::vector<std::uint8_t> table = WithSpare(0);
  const std::vector<std::uint8_t> before = table;
  EXPECT_FALSE(AddCommand(table, table.size() + 100, 20, 1, 'a', 0));
  EXPECT_EQ(table, before);
}

// If one sequence began another, the reader could not tell whether to stop or to wait for more.
// Ctrl-Q alone is refused because Ctrl-Q Ctrl-R exists, and two-key sequences are refused behind
// the single keys Ctrl-K and Up.
TEST_F(KeyTableTest, PrefixConflictsAreRefusedBothWays) {
  std::vector<std::uint8_t> table = WithSpare(16);
  std::vector<std::uint8_t> before = table;
  EXPECT_FALSE(AddCommand(table, table.size() - 1, 20, 1, kCtrlQ, 0));
  EXPECT_EQ(table, before);
  ASSERT_TRUE(AddCommand(table, table.size() - 1, 21, 1, kCtrlK, 0));
  // Taken anew because the binding of Ctrl-K has just changed the table legitimately.
  before = table;
  EXPECT_FALSE(AddCommand(table, table.size() - 1, 22, 2, kCtrlK, kCtrlB));
  EXPECT_FALSE(AddCommand(table, table.size() - 1, 22, 2, kKeyUp, kKeyDown));
  EXPECT_EQ(table, before);
}

// Key counts of 0 and 3 are refused although there is room, and the table stays as it was.
TEST_F(KeyTableTest, OnlyOneOrTwoKeysCanBeBound) {
  std::vector<std::uint8_t> table = WithSpare(16);
  const std::vector<std::uint8_t> before = table;
  EXPECT_FALSE(AddCommand(table, table.size() - 1, 20, 0, 'a', 0));
  EXPECT_FALSE(AddCommand(table, table.size() - 1, 20, 3, 'a', 'b'));
  EXPECT_EQ(table, before);
}

// The keys expected for a command. An unused second key, or both when nothing is bound, must be 0.
struct FindCase {
  const char* name;
  std::uint8_t command;
  int count;
  Key key1, key2;
};

void PrintTo(const FindCase& c, std::ostream* os) {
  *os << c.name;
}

class FindCommandKeysTest : public KeyTableTest, public ::testing::WithParamInterface<FindCase> {};

// The two additions take 6 + 3 = 9 of the 10 spare bytes and leave the terminator. Command 11 then
// has two bindings, and the one nearer the start of the table is reported.
TEST_P(FindCommandKeysTest, DecodesTheFirstBoundEntry) {
  const FindCase& c = GetParam();
  std::vector<std::uint8_t> table = WithSpare(10);
  ASSERT_TRUE(AddCommand(table, table.size() - 1, 30, 2, kKeyCtrlHome, kKeyPgUp));
  ASSERT_TRUE(AddCommand(table, table.size() - 1, 11, 1, 'q', 0));  // not the first for 11
  // Values that no case expects, so the test fails if an output is left unwritten, also for an
  // unbound command.
  int count = -1;
  Key key1 = 0xAAAA, key2 = 0xAAAA;
  FindCommandKeys(table, c.command, count, key1, key2);
  EXPECT_EQ(count, c.count);
  EXPECT_EQ(key1, c.key1);
  EXPECT_EQ(key2, c.key2);
}

// An extended key comes back with its scan code in the high byte: the table bytes 00 3B become
// 0x3B00. A plain key such as Esc is its own code, 0x001B.
INSTANTIATE_TEST_SUITE_P(
    Commands, FindCommandKeysTest,
    ::testing::Values(FindCase{"F1", 5, 1, 0x3B00, 0}, FindCase{"Esc", 8, 1, 0x001B, 0},
                      FindCase{"CtrlQCtrlR", 11, 2, 0x0011, 0x0012},
                      FindCase{"TwoExtendedKeys", 30, 2, kKeyCtrlHome, kKeyPgUp},
                      FindCase{"Unbound", 99, 0, 0, 0}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace kor
