#include "ui/terminal/locale_encoding.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace kor {
namespace {

// The C locale's encoding is plain ASCII: nothing above it is written as a character, and
// typed bytes above it are read as ISO-8859-1.
TEST(LocaleEncodingTest, TheCLocaleHasOnlyAscii) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  const CharacterEncoder encode = LocaleEncoder();
  const SingleByteCharacters typed = LocaleSingleBytes();
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(encode(U'A'), std::optional<std::string>("A"));
  EXPECT_EQ(encode(0x00E9), std::nullopt);
  EXPECT_EQ(encode(0x2550), std::nullopt);
  EXPECT_EQ(typed, Latin1Characters());
}

TEST(LocaleEncodingTest, AUtf8LocaleWritesUtf8) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  const CharacterEncoder encode = LocaleEncoder();
  std::setlocale(LC_CTYPE, before.c_str());
  EXPECT_EQ(encode(0x2550), std::optional<std::string>("\xE2\x95\x90"));
  EXPECT_EQ(encode(0x00E9), std::optional<std::string>("\xC3\xA9"));
}

}  // namespace
}  // namespace kor
