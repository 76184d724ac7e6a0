/*
 * Checks the conversions between code page 437, Unicode, UTF-8 and plain ASCII. There are two ways
 * back from Unicode: UnicodeToCp437 serves typed characters and refuses the glyphs of control
 * codes, while GlyphToCp437 accepts those too. DecodeUtf8 reads one character at a position it
 * advances, and leaves that position alone when it refuses the bytes.
 */
#include "ui/screen/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace kor {
namespace {

struct Glyph {
  std::uint8_t code;
  char32_t unicode;
};

// Samples lines, blocks, letters and the glyphs of low codes. Code 0 appears as a blank, which
// matters for the way back.
TEST(Cp437Test, KnownGlyphs) {
  const Glyph glyphs[] = {
      {0xC9, 0x2554}, {0xCD, 0x2550}, {0xB3, 0x2502}, {0xDB, 0x2588}, {0xB0, 0x2591},
      {0xFE, 0x25A0}, {0x18, 0x2191}, {0x19, 0x2193}, {0x01, 0x263A}, {0x00, U' '},
      {0x7F, 0x2302}, {0x82, 0x00E9}, {0xFF, 0x00A0}, {'A', U'A'},
  };
  // The braces turn the code into an int, because a uint8_t would be printed as a character.
  for (const Glyph& g : glyphs) EXPECT_EQ(Cp437ToUnicode(g.code), g.unicode) << int{g.code};
}

TEST(Cp437Test, TypedCharactersComeBack) {
  EXPECT_EQ(UnicodeToCp437(0x00E9), 0x82);
  EXPECT_EQ(UnicodeToCp437(0x2554), 0xC9);
  EXPECT_EQ(UnicodeToCp437(U'a'), 'a');
  EXPECT_FALSE(UnicodeToCp437(0x1F600).has_value());
  EXPECT_FALSE(UnicodeToCp437(0x263A).has_value());  // the glyph of code 1 is not typed
}

// Starts at 1 because codes 0 and 0x20 both show a blank, and a blank comes back as 0x20. A tab is
// a control character and not a glyph, so it has no code here.
TEST(Cp437Test, EveryGlyphFindsItsCode) {
  for (int code = 1; code < 0x100; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(GlyphToCp437(Cp437ToUnicode(byte)), byte) << code;
  }
  EXPECT_EQ(GlyphToCp437(U' '), 0x20);
  EXPECT_FALSE(GlyphToCp437(0x20AC).has_value());
  EXPECT_FALSE(GlyphToCp437(U'\t').has_value());
}

// One input with the outcome expected from a decode at position 0. A refused input has length 0,
// as the position must not move.
struct Utf8Case {
  const char* bytes;
  std::optional<char32_t> decoded;  // none: refused
  std::size_t length;               // bytes taken when decoded
};

// Two bytes decode as in C3 A9: 3 * 64 + 0x29 = 0xE9. The refused inputs cover longer forms than
// needed, surrogates, values beyond the Unicode range and broken or missing continuation bytes.
TEST(Cp437Test, Utf8IsDecodedStrictly) {
  const Utf8Case cases[] = {
      {"A", U'A', 1},
      {"\xC3\xA9", 0xE9, 2},
      {"\xE2\x95\x94", 0x2554, 3},
      {"\xF0\x9F\x98\x80", 0x1F600, 4},
      {"\xEF\xBB\xBF", 0xFEFF, 3},
      {"\xC0\xAF", std::nullopt, 0},              // overlong '/'
      {"\xC1\xBF", std::nullopt, 0},              // overlong
      {"\xE0\x80\xAF", std::nullopt, 0},          // overlong in three bytes
      {"\xF0\x82\x82\xAC", std::nullopt, 0},      // overlong in four bytes
      {"\xED\xA0\x80", std::nullopt, 0},          // a surrogate
      {"\xF4\x90\x80\x80", std::nullopt, 0},      // above 10FFFF
      {"\xF8\x88\x80\x80\x80", std::nullopt, 0},  // a five-byte form
      {"\x80", std::nullopt, 0},                  // a stray continuation byte
      {"\xC3\x41", std::nullopt, 0},              // a continuation byte missing
      {"\xE2\x95", std::nullopt, 0},              // cut off
      {"\xE2\x28\xA1", std::nullopt, 0},          // a bad second byte
  };
  for (const Utf8Case& c : cases) {
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, pos), c.decoded) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(pos, c.length) << ::testing::PrintToString(c.bytes);
  }
}

// The position goes from 1 to 3 to 4 and stays there, since the end of the text is refused like
// bad input. The last letter is written as \x62 because a plain b would be read as another digit
// of the hex escape before it.
TEST(Cp437Test, Utf8DecodingGoesOnFromWhereItStopped) {
  const std::string_view text = "a\xC3\xA9\x62";
  std::size_t pos = 1;
  EXPECT_EQ(DecodeUtf8(text, pos), 0xE9u);
  EXPECT_EQ(DecodeUtf8(text, pos), U'b');
  EXPECT_FALSE(DecodeUtf8(text, pos).has_value());
  EXPECT_EQ(pos, text.size());
}

// Covers the range from the blank upwards. Code 0x7F is left out as a control code in the middle
// of it.
TEST(Cp437Test, EveryPrintableCodeMakesTheRoundTrip) {
  for (int code = 0x20; code < 0x100; ++code) {
    if (code == 0x7F) continue;
    const auto byte = static_cast<std::uint8_t>(code);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(byte)), byte) << code;
  }
}

TEST(Cp437Test, AsciiStandInsArePrintable) {
  for (int code = 0; code < 0x100; ++code) {
    const char ascii = Cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << code;
  }
  const std::pair<std::uint8_t, char> standIns[] = {
      {0xC9, '+'}, {0xCD, '='}, {0xCE, '+'}, {0xC4, '-'}, {0xB3, '|'},
      {0xBA, '|'}, {0xDB, '#'}, {0x82, 'e'}, {0x00, ' '}, {'k', 'k'},
  };
  for (const auto& [code, ascii] : standIns) EXPECT_EQ(Cp437ToAscii(code), ascii) << int{code};
}

TEST(Cp437Test, TextBecomesUtf8) {
  EXPECT_EQ(Cp437ToUtf8("\xC9\xCD\xBB a\xFE"), "\u2554\u2550\u2557 a\u25A0");
}

// Text a program reads keeps its control codes; the screen shows their glyphs.
TEST(Cp437Test, ControlsStayThemselvesWhereAsked) {
  // The codes 0x01, 0x1B and 0x7F are the ones that differ between the two results. The bytes from
  // 0x82 upwards become the same characters in both modes.
  const std::string_view text = "\x01-\x82\x1B\x7F\x9C\xE1";
  EXPECT_EQ(Cp437ToUtf8(text, Cp437Low::Controls), "\x01-\u00E9\x1B\x7F\u00A3\u00DF");
  EXPECT_EQ(Cp437ToUtf8(text), "\u263A-\u00E9\u2190\u2302\u00A3\u00DF");
}

}  // namespace
}  // namespace kor
