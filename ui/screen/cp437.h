// Code page 437: the glyph of every byte as Unicode, a readable ASCII stand-in for displays
// without Unicode, and the way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kor {

// Codes 1 to 31 and 127 give their glyphs (smileys, arrows, ...), not control characters.
char32_t Cp437ToUnicode(std::uint8_t code);
char Cp437ToAscii(std::uint8_t code);
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint);

std::string Cp437ToUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace kor
