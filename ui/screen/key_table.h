// Key command tables: each component turns keys into its own command numbers through a
// byte list of one- and two-key sequences. Entry layout: n (key bytes + 1), the key bytes
// (a plain key is its character, an extended key 0 and its scan code), the command (0 marks
// a disabled entry). A length byte of 0 ends the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "ui/screen/keys.h"

namespace kor {

// Waits for and returns the next key.
using KeyReader = std::function<Key()>;

// Results of ReadCommand besides the table's own commands.
constexpr std::uint8_t kCommandNone = 0;  // an unbound key or sequence
constexpr std::uint8_t kCommandChar = 1;  // a single unbound printable character

// Module state: MapSequenceKeys, true at start.
void KeyTablesInit();
bool MapSequenceKeys();
void SetMapSequenceKeys(bool on);

std::uint8_t ReadCommand(std::span<const std::uint8_t> table, const KeyReader& reader,
                         Key& lastKey);
bool AddCommand(std::span<std::uint8_t> table, std::size_t capacity, std::uint8_t command,
                int keyCount, Key key1, Key key2);
void FindCommandKeys(std::span<const std::uint8_t> table, std::uint8_t command, int& count,
                     Key& key1, Key& key2);

}  // namespace kor
