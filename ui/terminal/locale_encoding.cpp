#include "ui/terminal/locale_encoding.h"

#include <climits>
#include <cwchar>
#include <optional>
#include <string>

#include "ui/screen/cp437.h"

namespace kor {
namespace {

static_assert(sizeof(wchar_t) >= 4, "wide characters hold Unicode code points");

std::optional<std::string> Utf8Encoded(char32_t codePoint) {
  std::string bytes;
  AppendUtf8(bytes, codePoint);
  return bytes;
}

// Only characters one column wide keep the screen's columns: an East Asian encoding's lines
// take two.
std::optional<std::string> LocaleEncoded(char32_t codePoint) {
  const auto wide = static_cast<wchar_t>(codePoint);
  if (wcwidth(wide) != 1) return std::nullopt;
  std::string bytes(MB_LEN_MAX, '\0');
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes.data(), wide, &state);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  bytes.resize(length);
  return bytes;
}

}  // namespace

CharacterEncoder LocaleEncoder() {
  if (LocaleIsUtf8()) return Utf8Encoded;
  return LocaleEncoded;
}

SingleByteCharacters LocaleSingleBytes() {
  SingleByteCharacters characters = Latin1Characters();
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const char byte = static_cast<char>(0x80 + i);
    std::mbstate_t state{};
    wchar_t wide = 0;
    if (std::mbrtowc(&wide, &byte, 1, &state) == 1) characters[i] = static_cast<char32_t>(wide);
  }
  return characters;
}

}  // namespace kor
