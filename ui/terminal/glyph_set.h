// How each code page 437 character reaches the terminal: as itself in the locale's own
// encoding where that has it, else through the terminal's line-drawing set (frames, blocks
// and a few signs; double lines as single, the set has none), else as a readable ASCII
// stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kor {

struct Glyph {
  std::string bytes;
  bool lineDrawing = false;  // sent with the line-drawing set on (smacs)
  bool operator==(const Glyph&) const = default;
};

using GlyphSet = std::array<Glyph, 256>;

// The bytes of one character in an encoding; nullopt where the encoding has no such
// character, or none one column wide.
using CharacterEncoder = std::function<std::optional<std::string>(char32_t codePoint)>;

// lineDrawingSet: terminfo's acsc, pairs of a VT100 line-drawing name and the character the
// terminal takes for it; empty where the terminal has no such set.
GlyphSet BuildGlyphSet(const CharacterEncoder& encode, std::string_view lineDrawingSet);

}  // namespace kor
