#include "ui/host/colour_match.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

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

// xterm's 256 colours, written out here apart from the code under test.
std::array<std::array<int, 3>, 256> Palette() {
  std::array<std::array<int, 3>, 256> palette{{{0, 0, 0},
                                               {205, 0, 0},
                                               {0, 205, 0},
                                               {205, 205, 0},
                                               {0, 0, 238},
                                               {205, 0, 205},
                                               {0, 205, 205},
                                               {229, 229, 229},
                                               {127, 127, 127},
                                               {255, 0, 0},
                                               {0, 255, 0},
                                               {255, 255, 0},
                                               {92, 92, 255},
                                               {255, 0, 255},
                                               {0, 255, 255},
                                               {255, 255, 255}}};
  const int levels[6] = {0, 95, 135, 175, 215, 255};
  for (std::size_t i = 0; i < 216; ++i) {
    palette[16 + i] = {levels[i / 36], levels[i / 6 % 6], levels[i % 6]};
  }
  for (std::size_t i = 0; i < 24; ++i) {
    const int grey = 8 + 10 * static_cast<int>(i);
    palette[232 + i] = {grey, grey, grey};
  }
  return palette;
}

// Every colour of a grid through the cube's levels and the midpoints between them gets the
// entry a search of entries 16 to 255 in order finds (the first of equals).
TEST(ColourMatch, ADirectColourOn256IsTheNearestEntryAsAFullSearchFindsIt) {
  const auto palette = Palette();
  const auto distance = [](const std::array<int, 3>& a, int r, int g, int b) {
    return (a[0] - r) * (a[0] - r) * 3 + (a[1] - g) * (a[1] - g) * 4 + (a[2] - b) * (a[2] - b) * 2;
  };
  std::vector<int> values;
  for (int v = 0; v < 256; v += 5) values.push_back(v);
  for (const int v : {47, 48, 115, 155, 195, 235}) values.push_back(v);  // ties between levels
  for (const int r : values) {
    for (const int g : values) {
      for (const int b : values) {
        int best = 16;
        for (int i = 17; i < 256; ++i) {
          if (distance(palette[static_cast<std::size_t>(i)], r, g, b) <
              distance(palette[static_cast<std::size_t>(best)], r, g, b)) {
            best = i;
          }
        }
        ChildCell cell;
        cell.fg = Rgb(r, g, b);
        ASSERT_EQ(PenFor(cell, ColourDepth::Palette256).fg, best) << r << "," << g << "," << b;
      }
    }
  }
}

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
