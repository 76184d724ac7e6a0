// Code page 437: the glyph of every byte as Unicode, a readable ASCII stand-in for displays
// without Unicode, and the way back for typed characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kor {

// Codes 1 to 31 and 127 give their glyphs (smileys, arrows, ...), not control characters.
char32_t Cp437ToUnicode(std::uint8_t code);
char Cp437ToAscii(std::uint8_t code);
// The code of a typed character: the glyphs of codes 0 to 31 are never typed.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);
// The code of any glyph in the table, those of codes 1 to 31 included.
std::optional<std::uint8_t> GlyphToCp437(char32_t codePoint);

// One character of strict UTF-8 at pos, which moves past it. Overlong forms, surrogates,
// code points above 10FFFF and missing or stray continuation bytes give nothing, and pos
// stays where it was.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// What codes 0 to 31 and 127 become: their glyphs on the screen, or themselves in text that a
// program reads, such as a child's arguments.
enum class Cp437Low : std::uint8_t { Glyphs, Controls };

std::string Cp437ToUtf8(std::string_view text, Cp437Low low = Cp437Low::Glyphs);
void AppendUtf8(std::string& out, char32_t codePoint);

// The character encoding of the locale set with setlocale is UTF-8.
bool LocaleIsUtf8();

}  // namespace kor
