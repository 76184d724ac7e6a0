#include "ui/terminal/cell_look.h"

#include <gtest/gtest.h>

namespace kor {
namespace {

TEST(CellLookTest, ChoosesTheSchemeTheTerminalCanShow) {
  struct Case {
    int colours, pairs;
    bool noColour;
    ColourScheme scheme;
  };
  const Case cases[] = {
      {256, 32767, false, ColourScheme::Sixteen}, {16, 128, false, ColourScheme::Sixteen},
      {16, 64, false, ColourScheme::Eight},       {8, 64, false, ColourScheme::Eight},
      {8, 63, false, ColourScheme::None},         {-1, -1, false, ColourScheme::None},
      {256, 32767, true, ColourScheme::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseScheme(c.colours, c.pairs, c.noColour), c.scheme)
        << c.colours << " colours, " << c.pairs << " pairs";
  }
}

TEST(CellLookTest, GivesEachAttributeItsPen) {
  struct Case {
    ColourScheme scheme;
    Attr attr;
    Pen pen;
    bool invisible;
  };
  const Case cases[] = {
      // bright white on blue, brown on cyan, blinking grey on red
      {ColourScheme::Sixteen, 0x1F, {.fg = 15, .bg = 4}, false},
      {ColourScheme::Sixteen, 0x36, {.fg = 3, .bg = 6}, false},
      {ColourScheme::Sixteen, 0xC7, {.fg = 7, .bg = 1, .blink = true}, false},
      {ColourScheme::Eight, 0x1F, {.fg = 7, .bg = 4, .bold = true}, false},
      {ColourScheme::Eight, 0x09, {.fg = 4, .bg = 0, .bold = true}, false},
      {ColourScheme::None, 0x00, {}, true},
      {ColourScheme::None, 0x70, {.reverse = true}, false},
      {ColourScheme::None, 0x0F, {.bold = true}, false},
      {ColourScheme::None, 0x87, {.blink = true}, false},
  };
  for (const Case& c : cases) {
    const CellLook look = LookOf(c.scheme, c.attr);
    EXPECT_EQ(look.pen, c.pen) << "attribute " << int{c.attr};
    EXPECT_EQ(look.invisible, c.invisible) << "attribute " << int{c.attr};
  }
}

}  // namespace
}  // namespace kor
