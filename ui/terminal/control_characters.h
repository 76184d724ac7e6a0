// The control characters the readers of terminal bytes look for, and the byte ranges of
// their sequences.
#pragma once

namespace kor {

inline constexpr char kBel = 0x07;
inline constexpr char kCan = 0x18;
inline constexpr char kSub = 0x1A;
inline constexpr char kEsc = 0x1B;
inline constexpr char kDel = 0x7F;

// The byte, read as unsigned, from low to high.
constexpr bool InRange(char c, unsigned low, unsigned high) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= low && byte <= high;
}

}  // namespace kor
