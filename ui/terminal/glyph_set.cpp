#include "ui/terminal/glyph_set.h"

#include <map>
#include <utility>

#include "ui/screen/cp437.h"

namespace kor {
namespace {

struct LineDrawingName {
  char32_t codePoint;
  char name;
};

// The VT100 names (as ncurses' ACS_ names use them) of the code page's lines, with their
// double and mixed forms, its blocks, and the signs the set also has.
constexpr LineDrawingName kLineDrawingNames[] = {
    {0x2500, 'q'}, {0x2550, 'q'}, {0x2502, 'x'}, {0x2551, 'x'}, {0x250C, 'l'}, {0x2552, 'l'},
    {0x2553, 'l'}, {0x2554, 'l'}, {0x2510, 'k'}, {0x2555, 'k'}, {0x2556, 'k'}, {0x2557, 'k'},
    {0x2514, 'm'}, {0x2558, 'm'}, {0x2559, 'm'}, {0x255A, 'm'}, {0x2518, 'j'}, {0x255B, 'j'},
    {0x255C, 'j'}, {0x255D, 'j'}, {0x251C, 't'}, {0x255E, 't'}, {0x255F, 't'}, {0x2560, 't'},
    {0x2524, 'u'}, {0x2561, 'u'}, {0x2562, 'u'}, {0x2563, 'u'}, {0x252C, 'w'}, {0x2564, 'w'},
    {0x2565, 'w'}, {0x2566, 'w'}, {0x2534, 'v'}, {0x2567, 'v'}, {0x2568, 'v'}, {0x2569, 'v'},
    {0x253C, 'n'}, {0x256A, 'n'}, {0x256B, 'n'}, {0x256C, 'n'}, {0x2591, 'a'}, {0x2592, 'a'},
    {0x2593, 'a'}, {0x2588, '0'}, {0x25A0, '0'}, {0x00B0, 'f'}, {0x00B1, 'g'}, {0x2264, 'y'},
    {0x2265, 'z'}, {0x03C0, '{'}, {0x00A3, '}'}, {0x00B7, '~'}, {0x2219, '~'}, {0x2191, '-'},
    {0x2193, '.'}, {0x2190, ','}, {0x2192, '+'},
};

std::map<char, char> PairsOf(std::string_view lineDrawingSet) {
  std::map<char, char> pairs;
  for (std::size_t i = 0; i + 1 < lineDrawingSet.size(); i += 2) {
    pairs[lineDrawingSet[i]] = lineDrawingSet[i + 1];
  }
  return pairs;
}

std::optional<std::string> LineDrawing(char32_t codePoint, const std::map<char, char>& pairs) {
  for (const LineDrawingName& entry : kLineDrawingNames) {
    if (entry.codePoint != codePoint) continue;
    const auto found = pairs.find(entry.name);
    if (found == pairs.end()) return std::nullopt;
    return std::string(1, found->second);
  }
  return std::nullopt;
}

}  // namespace

CharacterGlyphs::CharacterGlyphs(CharacterEncoder encode, std::string_view lineDrawingSet)
    : encode_(std::move(encode)), lineDrawing_(PairsOf(lineDrawingSet)) {}

Glyph CharacterGlyphs::Of(char32_t codePoint) const {
  if (encode_) {
    if (std::optional<std::string> bytes = encode_(codePoint)) return {std::move(*bytes), false};
  }
  if (std::optional<std::string> drawn = LineDrawing(codePoint, lineDrawing_)) {
    return {std::move(*drawn), true};
  }
  if (const std::optional<std::uint8_t> code = GlyphToCp437(codePoint)) {
    return {std::string(1, Cp437ToAscii(*code)), false};
  }
  return {"?", false};
}

GlyphSet BuildGlyphSet(const CharacterGlyphs& glyphs) {
  GlyphSet set;
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    set[byte] = glyphs.Of(Cp437ToUnicode(byte));
  }
  return set;
}

}  // namespace kor
