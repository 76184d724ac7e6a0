#include "ui/screen/window.h"
#include "ui/screen/window_internal.h"

namespace kor {
namespace {

constexpr std::uint8_t kBlockStyle = 0;
constexpr std::uint8_t kUpperHalfBlock = 0xDF;
constexpr std::uint8_t kFullBlock = 0xDB;

}  // namespace

int ShadowWidth(std::uint8_t shadowStyle) {
  return shadowStyle == kBlockStyle ? 1 : 2;
}

std::array<Rect, 2> ShadowSavedRects(const WindowFrame& f) {
  const int w = ShadowWidth(f.shadowStyle);
  return {Rect{f.x1 + w, f.y2 + 1, f.x2 + w, f.y2 + 1}, Rect{f.x2 + 1, f.y1, f.x2 + w, f.y2}};
}

// The row below from x1 + w and the w columns to the right from y1 + 1: blocks in style 0,
// only the attribute in style 1 so that what lies beneath shows through.
void DrawShadow(const WindowFrame& f) {
  const int w = ShadowWidth(f.shadowStyle);
  const auto paint = [&](int col, int row, int count, std::uint8_t block) {
    if (f.shadowStyle == kBlockStyle) {
      ScreenWriteRepeat(col, row, block, count, f.shadowAttr);
    } else {
      ScreenChangeAttr(col, row, count, f.shadowAttr);
    }
  };
  paint(f.x1 + w, f.y2 + 1, f.x2 - f.x1 + 1, kUpperHalfBlock);
  for (int row = f.y1 + 1; row <= f.y2; ++row) paint(f.x2 + 1, row, w, kFullBlock);
}

}  // namespace kor
