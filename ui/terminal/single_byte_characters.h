// The characters of the bytes 80h to FFh in a locale of one byte a character.
#pragma once

#include <array>
#include <cstddef>

namespace kor {

// 0 for a byte that is no character.
using SingleByteCharacters = std::array<char32_t, 128>;

// ISO-8859-1: each byte is its own code point.
inline SingleByteCharacters Latin1Characters() {
  SingleByteCharacters characters{};
  for (std::size_t i = 0; i < characters.size(); ++i) {
    characters[i] = static_cast<char32_t>(0x80 + i);
  }
  return characters;
}

}  // namespace kor
