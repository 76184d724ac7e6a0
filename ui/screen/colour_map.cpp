#include <cstdint>

#include "ui/screen/screen.h"

namespace kor {
namespace {

// Black-and-white screens keep black, blue (underline on a monochrome card) and the two
// greys; every other colour becomes light grey, yellow and white become white.
constexpr std::uint8_t kBlackWhite[16] = {0, 1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 15, 15};

Attr Compose(int fg, int bg, Attr blink) {
  return static_cast<Attr>(fg | (bg << 4) | blink);
}

}  // namespace

Attr MapAttrFor(DisplayKind kind, Attr attr) {
  if (kind == DisplayKind::Colour) return attr;
  const Attr blink = attr & 0x80;
  int fg = kBlackWhite[attr & 0x0F];
  int bg = kBlackWhite[(attr >> 4) & 0x07];
  if (kind == DisplayKind::Monochrome && !(fg == 0 && bg == 0)) {
    if (fg != 0 && bg != 7) {
      bg = 0;
    } else {
      fg = 0;
      bg = 7;
    }
  }
  return Compose(fg, bg, blink);
}

}  // namespace kor
