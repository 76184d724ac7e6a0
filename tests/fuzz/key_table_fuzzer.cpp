// Key command tables: bindings added to an empty table and to a table of any bytes, keys read
// through them, and the keys found for each command.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "ui/screen/key_table.h"

namespace kor::fuzz {
namespace {

// Room for 16 two-key entries of extended keys.
constexpr std::size_t kMaxTableSize = 112;
// ReadCommand's buffer holds six key bytes: a read ends at the latest with the key that does
// not fit behind six plain ones.
constexpr std::size_t kMaxKeysPerRead = 7;

struct Reading {
  std::uint8_t command = 0;
  Key lastKey = 0;
  std::size_t keysRead = 0;
};

// Reads one command from keys; past their end the reader gives Esc.
Reading Read(std::span<const std::uint8_t> table, const std::vector<Key>& keys) {
  Reading reading;
  const KeyReader reader = [&] {
    const Key key = reading.keysRead < keys.size() ? keys[reading.keysRead] : kKeyEsc;
    ++reading.keysRead;
    return key;
  };
  reading.command = ReadCommand(table, reader, reading.lastKey);
  return reading;
}

bool FoldingKeeps(Key key) {
  const std::uint8_t ch = KeyChar(key);
  return IsExtendedKey(key) || !((ch >= 'a' && ch <= 'z') || (ch >= 0x41 && ch <= 0x5F));
}

bool CommandInTable(std::span<const std::uint8_t> table, std::uint8_t command) {
  return std::find(table.begin(), table.end(), command) != table.end();
}

void CheckRead(std::span<const std::uint8_t> table, const std::vector<Key>& keys) {
  const Reading reading = Read(table, keys);
  Check(reading.keysRead >= 1 && reading.keysRead <= kMaxKeysPerRead,
        "a read takes one to seven keys");
  const Key last = reading.keysRead <= keys.size() ? keys[reading.keysRead - 1] : kKeyEsc;
  Check(reading.lastKey == last, "lastKey is the last key read");
  if (reading.command == kCommandChar) {
    const std::uint8_t ch = KeyChar(keys.empty() ? kKeyEsc : keys[0]);
    Check((reading.keysRead == 1 && ch >= 0x20 && ch != 0x7F) || CommandInTable(table, 1),
          "command 1 only for one unbound printable character or an entry of command 1");
  } else if (reading.command != kCommandNone) {
    Check(CommandInTable(table, reading.command), "a command read is one the table holds");
  }
}

// A binding that was made reads back with exactly its keys.
void CheckBindingReads(std::span<const std::uint8_t> table, std::uint8_t command, int keyCount,
                       Key key1, Key key2) {
  if (command == 0 || (keyCount == 2 && MapSequenceKeys() && !FoldingKeeps(key2))) return;
  const std::vector<Key> keys =
      keyCount == 1 ? std::vector<Key>{key1} : std::vector<Key>{key1, key2};
  const Reading reading = Read(table, keys);
  Check(reading.command == command, "an added binding reads as its command");
  Check(reading.keysRead == keys.size(), "an added binding reads exactly its keys");
}

// In a table made only by AddCommand every command's keys read back as that command.
void CheckFoundKeys(std::span<const std::uint8_t> table) {
  for (int command = 2; command <= 255; ++command) {
    int count = 0;
    Key key1 = 1;
    Key key2 = 1;
    FindCommandKeys(table, static_cast<std::uint8_t>(command), count, key1, key2);
    Check(count >= 0 && count <= 2, "at most two keys are found");
    if (count > 0) CheckBindingReads(table, static_cast<std::uint8_t>(command), count, key1, key2);
  }
}

void AddAndCheck(FuzzInput& in, std::vector<std::uint8_t>& table, std::size_t capacity) {
  const std::uint8_t command = in.Byte();
  const int keyCount = static_cast<int>(in.Below(3));
  const Key key1 = in.AnyKey();
  const Key key2 = in.AnyKey();
  const std::vector<std::uint8_t> before = table;
  const bool added = AddCommand(table, capacity, command, keyCount, key1, key2);
  if (!added) {
    Check(table == before, "a refused binding leaves the table unchanged");
    return;
  }
  Check(keyCount == 1 || keyCount == 2, "only one or two keys are bound");
  CheckBindingReads(table, command, keyCount, key1, key2);
}

void RunBuiltTable(FuzzInput& in) {
  const std::size_t size = 1 + in.Below(kMaxTableSize);
  const std::size_t capacity = in.Below(size);  // the last byte always ends the table
  std::vector<std::uint8_t> table(size, 0);
  MapSequenceKeys() = in.Byte() & 1;
  for (int step = in.Byte() % 24; step > 0 && !in.Empty(); --step) {
    AddAndCheck(in, table, capacity);
    Check(std::all_of(table.begin() + static_cast<std::ptrdiff_t>(capacity), table.end(),
                      [](std::uint8_t b) { return b == 0; }),
          "bindings stay inside the capacity");
  }
  CheckFoundKeys(table);
  for (int reads = 0; reads < 4 && !in.Empty(); ++reads) {
    CheckRead(table, {in.AnyKey(), in.AnyKey(), in.AnyKey()});
  }
}

// Any bytes as a table, as a static table with faults would be: nothing reads outside it.
void RunAnyTable(FuzzInput& in) {
  const std::size_t size = in.Below(kMaxTableSize + 1);
  std::vector<std::uint8_t> table(size);
  for (auto& byte : table) byte = in.Byte();
  MapSequenceKeys() = in.Byte() & 1;
  while (!in.Empty()) {
    switch (in.Byte() % 3) {
      case 0:
        AddAndCheck(in, table, in.Below(size + 8));
        break;
      case 1: {
        int count = 0;
        Key key1 = 0;
        Key key2 = 0;
        FindCommandKeys(table, in.Byte(), count, key1, key2);
        Check(count >= 0 && count <= 2, "at most two keys are found");
        break;
      }
      default:
        CheckRead(table, {in.AnyKey(), in.AnyKey(), in.AnyKey(), in.AnyKey(), in.AnyKey(),
                          in.AnyKey(), in.AnyKey()});
        break;
    }
  }
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kor::KeyTablesInit();
  kor::fuzz::FuzzInput in(data, size);
  if (in.Byte() & 1) {
    kor::fuzz::RunAnyTable(in);
  } else {
    kor::fuzz::RunBuiltTable(in);
  }
  return 0;
}
