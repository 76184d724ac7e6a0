#include "ui/host/colour_match.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace kor {
namespace {

ChildColour Indexed(int index) {
  return {.kind = ChildColour::Kind::Indexed, .index = static_cast<std::uint8_t>(index)};
}
ChildColour Rgb(int red, int green, int blue) {
  return {.kind = ChildColour::Kind::Rgb,
          .red = static_cast<std::uint8_t>(red),
          .green = static_cast<std::uint8_t>(green),
          .blue = static_cast<std::uint8_t>(blue)};
}

struct ColourCase {
  const char* name;
  ChildColour colour;
  ColourDepth depth;
  int terminalColour;
  bool bold;
};

class ColourMatchTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourMatchTest, ShowsTheColourOrTheNearestTheTerminalHas) {
  ChildCell cell;
  cell.fg = GetParam().colour;
  const Pen pen = PenFor(cell, GetParam().depth);
  EXPECT_EQ(pen.fg, GetParam().terminalColour);
  EXPECT_EQ(pen.bold, GetParam().bold);
  EXPECT_EQ(pen.bg, kTerminalDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, ColourMatchTest,
    ::testing::Values(
        ColourCase{
            "DefaultStaysTheTerminals", {}, ColourDepth::Palette256, kTerminalDefault, false},
        ColourCase{"BasicOnSixteen", Indexed(4), ColourDepth::Sixteen, 4, false},
        ColourCase{"BrightOnEightIsBold", Indexed(9), ColourDepth::Eight, 1, true},
        ColourCase{"PaletteOnSixteenNearest", Indexed(196), ColourDepth::Sixteen, 9, false},
        ColourCase{"PaletteOn256Unchanged", Indexed(123), ColourDepth::Palette256, 123, false},
        ColourCase{"RgbOn256TheCube", Rgb(255, 0, 0), ColourDepth::Palette256, 196, false},
        ColourCase{"RgbOn256AGrey", Rgb(128, 128, 128), ColourDepth::Palette256, 244, false},
        ColourCase{"RgbOnDirectUnchanged", Rgb(18, 52, 86), ColourDepth::Direct, 0x123456, false},
        ColourCase{"PaletteOnDirectAsRgb", Indexed(196), ColourDepth::Direct, 0xFF0000, false},
        ColourCase{"NearBlackOnDirectStaysRgb", Rgb(0, 0, 1), ColourDepth::Direct, 8, false},
        ColourCase{"RgbOnSixteen", Rgb(250, 250, 250), ColourDepth::Sixteen, 15, false},
        ColourCase{"NoColoursAtAll", Indexed(2), ColourDepth::None, kTerminalDefault, false}),
    test::CaseName());

TEST(ColourMatch, KeepsTheAttributesAndTheBackground) {
  ChildCell cell;
  cell.bg = Indexed(3);
  cell.reverse = true;
  cell.underline = true;
  cell.blink = true;
  const Pen pen = PenFor(cell, ColourDepth::Sixteen);
  EXPECT_EQ(
      pen,
      (Pen{.fg = kTerminalDefault, .bg = 3, .blink = true, .reverse = true, .underline = true}));
}

}  // namespace
}  // namespace kor
