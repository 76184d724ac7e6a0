// What the keys of a component's key table do, as a readable table of cases: the keys typed
// and the command ReadCommand gives for them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <utility>
#include <vector>

#include "ui/screen/key_table.h"
#include "ui/screen/keys.h"

namespace kor::test {

struct KeyCommandCase {
  // Any component's command, kept as the byte ReadCommand gives.
  template <TableCommand Command>
  KeyCommandCase(const char* caseName, std::vector<Key> typed, Command given)
      : name(caseName), keys(std::move(typed)), command(CommandByte(given)) {}

  const char* name;
  std::vector<Key> keys;
  std::uint8_t command;
};

inline void PrintTo(const KeyCommandCase& c, std::ostream* os) {
  *os << c.name;
}

// ReadCommand over table with the case's keys typed gives its command, having read every key
// and left the last one read as the last key.
::testing::AssertionResult KeysGiveCommand(std::span<const std::uint8_t> table,
                                           const KeyCommandCase& c);

}  // namespace kor::test
