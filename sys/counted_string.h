// Strings of fixed capacity as records keep them: a length byte and the character bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kor {

// A counted string as it lies on disk: the length byte and all character bytes of the capacity,
// those behind the value included, so that a record read and written back keeps every byte. A
// length byte above the capacity is kept as it is but counts as the capacity.
template <std::size_t Capacity>
struct CountedString {
  std::uint8_t length = 0;
  std::array<char, Capacity> chars{};

  friend bool operator==(const CountedString&, const CountedString&) = default;
};

template <std::size_t Capacity>
std::size_t CountedLength(const CountedString<Capacity>& text) {
  return std::min<std::size_t>(text.length, Capacity);
}

template <std::size_t Capacity>
std::string CountedText(const CountedString<Capacity>& text) {
  return std::string(text.chars.data(), CountedLength(text));
}

// Cut to the capacity; the bytes behind the new value stay as they were.
template <std::size_t Capacity>
void SetCountedText(CountedString<Capacity>& text, std::string_view value) {
  const std::size_t length = std::min(value.size(), Capacity);
  std::copy_n(value.begin(), length, text.chars.begin());
  text.length = static_cast<std::uint8_t>(length);
}

}  // namespace kor
