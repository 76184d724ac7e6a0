// Comparing a key command table with the bytes it must hold.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

namespace kor::test {

// The table starts with the expected bytes and is zero after them.
::testing::AssertionResult TableBytesAre(std::span<const std::uint8_t> table,
                                         const std::vector<std::uint8_t>& expected);

}  // namespace kor::test
