#include "tests/support/key_commands.h"

#include "ui/screen/key_table.h"

namespace kor::test {

::testing::AssertionResult KeysGiveCommand(std::span<const std::uint8_t> table,
                                           const KeyCommandCase& c) {
  std::size_t next = 0;
  const KeyReader reader = [&] { return next < c.keys.size() ? c.keys[next++] : kKeyEsc; };
  Key last = 0;
  const std::uint8_t command = ReadCommand(table, reader, last);
  if (command != c.command) {
    return ::testing::AssertionFailure()
           << "gives command " << int{command} << ", not " << int{c.command};
  }
  if (next != c.keys.size()) {
    return ::testing::AssertionFailure() << "read " << next << " of " << c.keys.size() << " keys";
  }
  if (last != c.keys.back()) return ::testing::AssertionFailure() << "the last key is " << last;
  return ::testing::AssertionSuccess();
}

}  // namespace kor::test
