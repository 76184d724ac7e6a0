#include "ui/host/colour_match.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>

namespace kor {
namespace {

struct Rgb {
  int red = 0, green = 0, blue = 0;
};

// xterm's sixteen colours.
constexpr std::array<Rgb, 16> kBasic = {{{0, 0, 0},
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
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

Rgb PaletteRgb(int index) {
  if (index < 16) return kBasic[static_cast<std::size_t>(index)];
  if (index < 232) {
    const int cube = index - 16;
    return {kCubeLevels[cube / 36], kCubeLevels[(cube / 6) % 6], kCubeLevels[cube % 6]};
  }
  const int grey = 8 + 10 * (index - 232);
  return {grey, grey, grey};
}

int Distance(const Rgb& a, const Rgb& b) {
  const int red = a.red - b.red, green = a.green - b.green, blue = a.blue - b.blue;
  return red * red * 3 + green * green * 4 + blue * blue * 2;
}

// The nearest of the palette's entries first to count; the first of equals.
int Nearest(const Rgb& rgb, int first, int count) {
  int best = first;
  int bestDistance = Distance(rgb, PaletteRgb(first));
  for (int index = first + 1; index < first + count; ++index) {
    const int distance = Distance(rgb, PaletteRgb(index));
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return best;
}

// The cube's level nearest one channel; the lower of two as near.
int NearestLevel(int value) {
  int best = 0;
  for (int level = 1; level < 6; ++level) {
    if (std::abs(value - kCubeLevels[level]) < std::abs(value - kCubeLevels[best])) best = level;
  }
  return best;
}

// What Nearest(rgb, 16, 240) finds, without trying the whole cube: the distance adds up channel
// by channel, so the cube's nearest entry (and the first of equals) is each channel's nearest
// level; a grey wins only where it is nearer still.
int Nearest256(const Rgb& rgb) {
  const int cube =
      16 + 36 * NearestLevel(rgb.red) + 6 * NearestLevel(rgb.green) + NearestLevel(rgb.blue);
  const int grey = Nearest(rgb, 232, 24);
  return Distance(rgb, PaletteRgb(grey)) < Distance(rgb, PaletteRgb(cube)) ? grey : cube;
}

Rgb RgbOf(const ChildColour& colour) {
  if (colour.kind == ChildColour::Kind::Indexed) return PaletteRgb(colour.index);
  return {colour.red, colour.green, colour.blue};
}

// A palette index of at most 16 colours; the bright half is the dim one with bright set.
int SixteenOf(const ChildColour& colour) {
  if (colour.kind == ChildColour::Kind::Indexed && colour.index < 16) return colour.index;
  return Nearest(RgbOf(colour), 0, 16);
}

int TerminalColour(const ChildColour& colour, ColourDepth depth, bool& bright) {
  if (colour.kind == ChildColour::Kind::Default) return kTerminalDefault;
  switch (depth) {
    case ColourDepth::Direct: {
      const Rgb rgb = RgbOf(colour);
      // Direct-colour terminfo takes values below 8 as palette numbers.
      return std::max((rgb.red << 16) | (rgb.green << 8) | rgb.blue, 8);
    }
    case ColourDepth::Palette256:
      if (colour.kind == ChildColour::Kind::Indexed) return colour.index;
      return Nearest256(RgbOf(colour));
    case ColourDepth::Sixteen:
      return SixteenOf(colour);
    case ColourDepth::Eight: {
      const int index = SixteenOf(colour);
      bright = index >= 8;
      return index & 7;
    }
    case ColourDepth::None:
      break;
  }
  return kTerminalDefault;
}

}  // namespace

Pen PenFor(const ChildCell& cell, ColourDepth depth) {
  bool bright = false;
  bool brightBackground = false;
  Pen pen{.fg = TerminalColour(cell.fg, depth, bright),
          .bg = TerminalColour(cell.bg, depth, brightBackground),
          .bold = cell.bold,
          .blink = cell.blink,
          .reverse = cell.reverse,
          .underline = cell.underline};
  pen.bold = pen.bold || bright;
  return pen;
}

}  // namespace kor
