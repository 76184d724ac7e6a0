#include "ui/terminal/glyph_set.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/case_name.h"

namespace kor {
namespace {

// Stand-ins for the encodings of a locale: plain ASCII (the C locale), ISO-8859-1, UTF-8.
std::optional<std::string> Ascii(char32_t codePoint) {
  if (codePoint < 0x20 || codePoint > 0x7E) return std::nullopt;
  return std::string(1, static_cast<char>(codePoint));
}

std::optional<std::string> Latin1(char32_t codePoint) {
  if (codePoint >= 0xA0 && codePoint <= 0xFF) return std::string(1, static_cast<char>(codePoint));
  return Ascii(codePoint);
}

std::optional<std::string> Utf8(char32_t codePoint) {
  if (codePoint == 0x2550) return "\xE2\x95\x90";
  if (codePoint == 0x00E9) return "\xC3\xA9";
  return Ascii(codePoint);
}

// The line-drawing sets of xterm (no block) and of the Linux console (with one).
constexpr const char* kXtermSet = "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
constexpr const char* kLinuxSet =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

struct GlyphCase {
  const char* name;
  CharacterEncoder encode;
  const char* lineDrawingSet;
  std::uint8_t code;
  Glyph glyph;
};

class GlyphSetTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphSetTest, TakesTheLocalesCharacterThenTheLineDrawingSetThenAStandIn) {
  const GlyphCase& c = GetParam();
  const Glyph glyph = BuildGlyphSet(CharacterGlyphs(c.encode, c.lineDrawingSet))[c.code];
  EXPECT_EQ(glyph.bytes, c.glyph.bytes);
  EXPECT_EQ(glyph.lineDrawing, c.glyph.lineDrawing);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, GlyphSetTest,
    ::testing::Values(GlyphCase{"Utf8DoubleLine", Utf8, kXtermSet, 0xCD, {"\xE2\x95\x90", false}},
                      GlyphCase{"Utf8Letter", Utf8, kXtermSet, 0x82, {"\xC3\xA9", false}},
                      GlyphCase{"AsciiLetter", Ascii, kXtermSet, 'A', {"A", false}},
                      GlyphCase{"AsciiNul", Ascii, kXtermSet, 0x00, {" ", false}},
                      GlyphCase{"AsciiSingleLine", Ascii, kXtermSet, 0xC4, {"q", true}},
                      GlyphCase{"AsciiDoubleLineAsSingle", Ascii, kXtermSet, 0xCD, {"q", true}},
                      GlyphCase{"AsciiDoubleCorner", Ascii, kXtermSet, 0xC9, {"l", true}},
                      GlyphCase{"AsciiMixedCorner", Ascii, kXtermSet, 0xD5, {"l", true}},
                      GlyphCase{"AsciiMixedTee", Ascii, kXtermSet, 0xB5, {"u", true}},
                      GlyphCase{"AsciiDoubleCross", Ascii, kXtermSet, 0xCE, {"n", true}},
                      GlyphCase{"AsciiVertical", Ascii, kXtermSet, 0xB3, {"x", true}},
                      GlyphCase{"AsciiShade", Ascii, kXtermSet, 0xB1, {"a", true}},
                      GlyphCase{"AsciiDegree", Ascii, kXtermSet, 0xF8, {"f", true}},
                      GlyphCase{"AsciiPound", Ascii, kXtermSet, 0x9C, {"}", true}},
                      GlyphCase{"XtermHasNoBlock", Ascii, kXtermSet, 0xFE, {"#", false}},
                      GlyphCase{"LinuxBlock", Ascii, kLinuxSet, 0xFE, {"0", true}},
                      GlyphCase{"LinuxFullBlock", Ascii, kLinuxSet, 0xDB, {"0", true}},
                      GlyphCase{"NoSetDoubleLine", Ascii, "", 0xCD, {"=", false}},
                      GlyphCase{"NoSetVertical", Ascii, "", 0xB3, {"|", false}},
                      GlyphCase{"NoSetLetter", Ascii, "", 0x82, {"e", false}},
                      GlyphCase{"Latin1Letter", Latin1, kXtermSet, 0x82, {"\xE9", false}},
                      GlyphCase{"Latin1Umlaut", Latin1, kXtermSet, 0x81, {"\xFC", false}},
                      GlyphCase{"Latin1DegreeItsOwn", Latin1, kXtermSet, 0xF8, {"\xB0", false}},
                      GlyphCase{"Latin1NoBreakSpace", Latin1, kXtermSet, 0xFF, {"\xA0", false}},
                      GlyphCase{"Latin1Pilcrow", Latin1, kXtermSet, 0x14, {"\xB6", false}},
                      GlyphCase{"Latin1Line", Latin1, kXtermSet, 0xCD, {"q", true}},
                      GlyphCase{"Latin1GreekStandIn", Latin1, kXtermSet, 0xE0, {"a", false}}),
    test::CaseName());

// What a hosted child writes may be any character: one neither the encoding, the set nor the
// code page has is a question mark.
TEST(CharacterGlyphsTest, TakesAnyCharacter) {
  const CharacterGlyphs glyphs(Latin1, kXtermSet);
  EXPECT_EQ(glyphs.Of(0x00E9), (Glyph{"\xE9", false}));
  EXPECT_EQ(glyphs.Of(0x2500), (Glyph{"q", true}));
  EXPECT_EQ(glyphs.Of(0x2588), (Glyph{"#", false}));
  EXPECT_EQ(glyphs.Of(0x20AC), (Glyph{"?", false}));
  EXPECT_EQ(CharacterGlyphs().Of(0x00E9), (Glyph{"e", false}));
  EXPECT_EQ(CharacterGlyphs().Of(U'A'), (Glyph{"A", false}));
}

}  // namespace
}  // namespace kor
