// Key command tables: each component turns keys into its own command numbers through a
// byte list of one- and two-key sequences. Entry layout: n (key bytes + 1), the key bytes
// (a plain key is its character, an extended key 0 and its scan code), the command (0 marks
// a disabled entry). A length byte of 0 ends the table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

#include "ui/screen/keys.h"

namespace kor {

// Waits for and returns the next key.
using KeyReader = std::function<Key()>;

// Results of ReadCommand besides the table's own commands.
constexpr std::uint8_t kCommandNone = 0;  // an unbound key or sequence
constexpr std::uint8_t kCommandChar = 1;  // a single unbound printable character

// A component's command: its own scoped enum over the table's byte, or the byte itself.
template <typename Command>
concept TableCommand = std::is_same_v<Command, std::uint8_t> ||
    (std::is_enum_v<Command>&& std::is_same_v<std::underlying_type_t<Command>, std::uint8_t>);

// The byte a command takes in a table and in ReadCommand's result, and the command a byte is.
template <TableCommand Command>
constexpr std::uint8_t CommandByte(Command command) {
  return static_cast<std::uint8_t>(command);
}
template <TableCommand Command>
constexpr Command CommandOfByte(std::uint8_t byte) {
  return static_cast<Command>(byte);
}

// One binding of a default key table: one or two keys and the command they give.
template <TableCommand Command>
struct KeyBinding {
  constexpr KeyBinding(Key key, Command cmd) : keys{key, 0}, keyCount(1), command(cmd) {}
  constexpr KeyBinding(Key key1, Key key2, Command cmd)
      : keys{key1, key2}, keyCount(2), command(cmd) {}

  Key keys[2];
  int keyCount;
  Command command;
};

// Bytes of one key in a table: a plain key is its character, an extended key 0 and its scan code.
constexpr std::size_t KeyTableKeyBytes(Key key) {
  return IsExtendedKey(key) ? 2 : 1;
}

// Bytes the bindings take in a table, the terminating length byte included.
template <TableCommand Command, std::size_t N>
constexpr std::size_t KeyTableLength(const KeyBinding<Command> (&bindings)[N]) {
  std::size_t length = 1;
  for (const KeyBinding<Command>& binding : bindings) {
    length += 2;  // the length byte and the command
    for (int k = 0; k < binding.keyCount; ++k) length += KeyTableKeyBytes(binding.keys[k]);
  }
  return length;
}

// A table of Size bytes holding the bindings in order; the rest is zero, room for bindings added
// at run time. Callers check KeyTableLength(bindings) <= Size with a static_assert.
template <std::size_t Size, TableCommand Command, std::size_t N>
constexpr std::array<std::uint8_t, Size> MakeKeyTable(const KeyBinding<Command> (&bindings)[N]) {
  std::array<std::uint8_t, Size> table{};
  std::size_t pos = 0;
  for (const KeyBinding<Command>& binding : bindings) {
    const std::size_t lengthPos = pos++;
    for (int k = 0; k < binding.keyCount; ++k) {
      const Key key = binding.keys[k];
      if (IsExtendedKey(key)) table[pos++] = 0;
      table[pos++] = IsExtendedKey(key) ? KeyScan(key) : KeyChar(key);
    }
    table[lengthPos] = static_cast<std::uint8_t>(pos - lengthPos);
    table[pos++] = CommandByte(binding.command);
  }
  return table;
}

// Whether a second key that is an extended key's first byte is read as that key; KeyTablesInit puts
// it back.
struct KeyTableSettings {
  bool mapSequenceKeys = true;
};

void KeyTablesInit();
bool& MapSequenceKeys();

std::uint8_t ReadCommand(std::span<const std::uint8_t> table, const KeyReader& reader,
                         Key& lastKey);
bool AddCommand(std::span<std::uint8_t> table, std::size_t capacity, std::uint8_t command,
                int keyCount, Key key1, Key key2);
void FindCommandKeys(std::span<const std::uint8_t> table, std::uint8_t command, int& count,
                     Key& key1, Key& key2);

// ReadCommand for a component whose commands are a scoped enum.
template <TableCommand Command>
Command ReadTableCommand(std::span<const std::uint8_t> table, const KeyReader& reader,
                         Key& lastKey) {
  return CommandOfByte<Command>(ReadCommand(table, reader, lastKey));
}

}  // namespace kor
