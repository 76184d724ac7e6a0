/*
 * Checks a table byte by byte and reports the first difference.
 */
#include "tests/support/table_bytes.h"

#include <algorithm>

namespace kor::test {

::testing::AssertionResult TableBytesAre(std::span<const std::uint8_t> table,
                                         const std::vector<std::uint8_t>& expected) {
  // Checked first, since the loop runs over the table and would miss expected bytes beyond its
  // end.
  if (table.size() < expected.size()) {
    return ::testing::AssertionFailure() << "the table has only " << table.size() << " bytes";
  }
  for (std::size_t i = 0; i < table.size(); ++i) {
    // With 3 expected bytes and a table of 5, bytes 3 and 4 must be 0.
    const std::uint8_t want = i < expected.size() ? expected[i] : 0;
    if (table[i] != want) {
      return ::testing::AssertionFailure()
             << "byte " << i << " is " << int{table[i]} << ", expected " << int{want};
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kor::test
