#include "ui/terminal/cell_look.h"

namespace kor {
namespace {

// DOS colour numbers (black, blue, green, cyan, red, magenta, brown, light grey) as the
// terminal's ANSI numbers; the bright ones are these plus 8 where the terminal has 16 colours.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool Blinking(Attr attr) {
  return (attr & 0x80) != 0;
}

}  // namespace

int Foreground(Attr attr) {
  return attr & 0x0F;
}
int Background(Attr attr) {
  return (attr >> 4) & 0x07;
}
bool Bright(Attr attr) {
  return (attr & 0x08) != 0;
}

int TerminalColour(int dosColour) {
  return kAnsiColour[dosColour & 7] + (dosColour & 8);
}

ColourScheme ChooseScheme(int colours, int colourPairs, bool noColour) {
  if (noColour) return ColourScheme::None;
  if (colours >= 16 && colourPairs >= 128) return ColourScheme::Sixteen;
  if (colours >= 8 && colourPairs >= 64) return ColourScheme::Eight;
  return ColourScheme::None;
}

CellLook LookOf(ColourScheme scheme, Attr attr) {
  const int background = TerminalColour(Background(attr));
  switch (scheme) {
    case ColourScheme::Sixteen:
      return {{.fg = TerminalColour(Foreground(attr)), .bg = background, .blink = Blinking(attr)}};
    case ColourScheme::Eight:
      return {{.fg = TerminalColour(Foreground(attr) & 7),
               .bg = background,
               .bold = Bright(attr),
               .blink = Blinking(attr)}};
    case ColourScheme::None:
      break;
  }
  if (Foreground(attr) == 0 && Background(attr) == 0) return {Pen{}, true};
  return {{.bold = Bright(attr), .blink = Blinking(attr), .reverse = Background(attr) != 0}};
}

}  // namespace kor
