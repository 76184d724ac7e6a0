#include "ui/screen/key_table.h"

#include <algorithm>
#include <array>

#include "ui/screen/screen.h"

namespace kor {
namespace {

// Two keys of two bytes each, and room for the extended key that proves a sequence unbound.
constexpr std::size_t kSequenceBytes = 6;

struct KeyTableModule {
  KeyTableSettings settings;
};

KeyTableModule keyTableModule;

// One entry of a table. A table ends at a length byte of 0, at the end of the span, or at an
// entry that would run past the end of the span.
struct Entry {
  std::size_t pos = 0;  // of the length byte
  std::size_t keyBytes = 0;

  std::size_t CommandPos() const { return pos + 1 + keyBytes; }
  std::size_t NextPos() const { return CommandPos() + 1; }
};

bool EntryAt(std::span<const std::uint8_t> table, std::size_t pos, Entry& entry) {
  if (pos >= table.size() || table[pos] == 0) return false;
  entry = {pos, static_cast<std::size_t>(table[pos] - 1)};
  return entry.CommandPos() < table.size();
}

// Where the walk over the entries stops: the terminator or the end of the usable bytes.
template <typename Fn>
std::size_t ForEachEntry(std::span<const std::uint8_t> table, Fn stopAt) {
  Entry entry;
  std::size_t pos = 0;
  while (EntryAt(table, pos, entry)) {
    if (stopAt(entry)) return pos;
    pos = entry.NextPos();
  }
  return pos;
}

enum class MatchKind { None, Partial, Full };

struct Match {
  MatchKind kind = MatchKind::None;
  Entry entry;
};

// A disabled entry never matches: its key bytes are all FFh, which the character FFh types.
Match MatchSequence(std::span<const std::uint8_t> table, std::span<const std::uint8_t> typed) {
  Match match;
  ForEachEntry(table, [&](const Entry& entry) {
    if (table[entry.CommandPos()] == 0) return false;
    const std::size_t common = std::min(entry.keyBytes, typed.size());
    if (!std::equal(typed.begin(), typed.begin() + static_cast<std::ptrdiff_t>(common),
                    table.begin() + static_cast<std::ptrdiff_t>(entry.pos + 1))) {
      return false;
    }
    match = {entry.keyBytes == typed.size() ? MatchKind::Full : MatchKind::Partial, entry};
    return true;
  });
  return match;
}

std::uint8_t FoldSequenceKey(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
  if (ch >= 0x41 && ch <= 0x5F) ch = static_cast<std::uint8_t>(ch - 0x40);
  return ch;
}

struct KeyBytes {
  std::array<std::uint8_t, kSequenceBytes> bytes{};
  std::size_t size = 0;

  std::span<const std::uint8_t> View() const { return {bytes.data(), size}; }
  // False when the key does not fit; no table entry is that long.
  bool Append(Key key, bool foldPlain) {
    const std::size_t needed = IsExtendedKey(key) ? 2 : 1;
    if (size + needed > bytes.size()) return false;
    if (IsExtendedKey(key)) {
      bytes[size++] = 0;
      bytes[size++] = KeyScan(key);
    } else {
      bytes[size++] = foldPlain ? FoldSequenceKey(KeyChar(key)) : KeyChar(key);
    }
    return true;
  }
};

bool IsPlainCharacter(const KeyBytes& typed) {
  return typed.size == 1 && typed.bytes[0] >= 0x20 && typed.bytes[0] != 0x7F;
}

}  // namespace

void KeyTablesInit() {
  keyTableModule = KeyTableModule{};
}
bool& MapSequenceKeys() {
  return keyTableModule.settings.mapSequenceKeys;
}

std::uint8_t ReadCommand(std::span<const std::uint8_t> table, const KeyReader& reader,
                         Key& lastKey) {
  KeyBytes typed;
  for (;;) {
    lastKey = reader ? reader() : ReadKey();
    if (!typed.Append(lastKey, keyTableModule.settings.mapSequenceKeys && typed.size > 0))
      return kCommandNone;
    const Match match = MatchSequence(table, typed.View());
    switch (match.kind) {
      case MatchKind::Full:
        return table[match.entry.CommandPos()];
      case MatchKind::Partial:
        continue;
      case MatchKind::None:
        return IsPlainCharacter(typed) ? kCommandChar : kCommandNone;
    }
  }
}

bool AddCommand(std::span<std::uint8_t> table, std::size_t capacity, std::uint8_t command,
                int keyCount, Key key1, Key key2) {
  if (keyCount != 1 && keyCount != 2) return false;
  KeyBytes keys;
  keys.Append(key1, false);
  if (keyCount == 2) keys.Append(key2, false);

  const Match match = MatchSequence(table, keys.View());
  if (match.kind == MatchKind::Partial) return false;
  if (match.kind == MatchKind::Full) {
    const auto first = table.begin() + static_cast<std::ptrdiff_t>(match.entry.pos + 1);
    if (command == 0) std::fill_n(first, match.entry.keyBytes, std::uint8_t{0xFF});
    table[match.entry.CommandPos()] = command;
    return true;
  }

  const auto length = static_cast<std::uint8_t>(keys.size + 1);
  const std::size_t pos = ForEachEntry(table, [&](const Entry& entry) {
    return table[entry.CommandPos()] == 0 && table[entry.pos] == length;
  });
  const std::size_t limit = std::min(capacity, table.size());
  if (pos > limit || limit - pos < keys.size + 2) return false;
  table[pos] = length;
  std::copy_n(keys.bytes.begin(), keys.size, table.begin() + static_cast<std::ptrdiff_t>(pos + 1));
  table[pos + 1 + keys.size] = command;
  return true;
}

void FindCommandKeys(std::span<const std::uint8_t> table, std::uint8_t command, int& count,
                     Key& key1, Key& key2) {
  count = 0;
  key1 = key2 = 0;
  ForEachEntry(table, [&](const Entry& entry) {
    if (table[entry.CommandPos()] != command) return false;
    Key* const keys[] = {&key1, &key2};
    const std::size_t end = entry.CommandPos();
    for (std::size_t i = entry.pos + 1; i < end && count < 2; ++i) {
      Key key = table[i];
      if (key == 0 && i + 1 < end) key = ExtendedKey(table[++i]);
      *keys[count++] = key;
    }
    return true;
  });
}

}  // namespace kor
