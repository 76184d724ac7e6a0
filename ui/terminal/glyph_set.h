// How each code page 437 character reaches the terminal: as itself in the locale's own
// encoding where that has it, else through the terminal's line-drawing set (frames, blocks
// and a few signs; double lines as single, the set has none), else as a readable ASCII
// stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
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

// Any character as the terminal is sent it: the code page's own, and what a hosted child
// writes.
class CharacterGlyphs {
 public:
  // No encoding and no line-drawing set: ASCII and the stand-ins only.
  CharacterGlyphs() = default;
  // lineDrawingSet: terminfo's acsc, pairs of a VT100 line-drawing name and the character the
  // terminal takes for it; empty where the terminal has no such set.
  CharacterGlyphs(CharacterEncoder encode, std::string_view lineDrawingSet);

  // In the encoding, else in the line-drawing set, else the code page's ASCII stand-in, else
  // a question mark.
  Glyph Of(char32_t codePoint) const;

 private:
  CharacterEncoder encode_;
  std::map<char, char> lineDrawing_;  // VT100 name to the terminal's character
};

// The glyphs of the code page's 256 characters.
GlyphSet BuildGlyphSet(const CharacterGlyphs& glyphs);

}  // namespace kor
