/*
 * Draws window frames and their headers from a set of frame characters. DrawFrame takes the
 * current set, while RedrawFrameLook picks a window's active or inactive set; both end in
 * DrawFrameWith, which paints the border first and then writes the header over its top row.
 */
#include <algorithm>
#include <cstddef>

#include "ui/screen/window.h"
#include "ui/screen/window_internal.h"

namespace kor {
namespace {

// The values are indexes into FrameChars, so their order must match the order of the characters in
// a set.
enum FramePart : std::size_t {
  kTopLeft,
  kBottomLeft,
  kTopRight,
  kBottomRight,
  kHorizontal,
  kVertical
};

void DrawEdgeRow(int row, const Rect& rect, std::uint8_t left, std::uint8_t fill,
                 std::uint8_t right, Attr attr) {
  ScreenWriteRepeat(rect.x1, row, left, 1, attr);
  ScreenWriteRepeat(rect.x1 + 1, row, fill, rect.x2 - rect.x1 - 1, attr);
  ScreenWriteRepeat(rect.x2, row, right, 1, attr);
}

}  // namespace

void DrawFrameWith(const FrameChars& chars, const Rect& rect, Attr frameAttr, Attr headerAttr,
                   std::string_view header) {
  DrawEdgeRow(rect.y1, rect, chars[kTopLeft], chars[kHorizontal], chars[kTopRight], frameAttr);
  for (int row = rect.y1 + 1; row < rect.y2; ++row) {
    ScreenWriteRepeat(rect.x1, row, chars[kVertical], 1, frameAttr);
    ScreenWriteRepeat(rect.x2, row, chars[kVertical], 1, frameAttr);
  }
  DrawEdgeRow(rect.y2, rect, chars[kBottomLeft], chars[kHorizontal], chars[kBottomRight],
              frameAttr);
  const int room = rect.x2 - rect.x1 - 1;
  if (header.empty() || room <= 0) return;
  header = header.substr(0, static_cast<std::size_t>(room));
  const int length = static_cast<int>(header.size());
  // Centres over the full width, with an odd spare column on the right: x1 = 1, x2 = 20 and 5
  // characters start at 1 + 15 / 2 = 8. The cut to room keeps both corners free.
  ScreenWrite(rect.x1 + ((rect.x2 - rect.x1 + 1) - length) / 2, rect.y1, header, headerAttr);
}

void DrawFrame(int x1, int y1, int x2, int y2, Attr frameAttr, Attr headerAttr,
               std::string_view header) {
  DrawFrameWith(CurrentFrameChars(), {x1, y1, x2, y2}, frameAttr, headerAttr, header);
}

void RedrawFrameLook(const FramedWindow& win, bool active) {
  if (!win.redrawInactive || !win.frame.framed) return;
  const WindowFrame& f = win.frame;
  if (active) {
    DrawFrameWith(win.frameChars, OuterRect(f), f.frameAttr, f.headerAttr, win.header);
  } else {
    DrawFrameWith(win.inactiveFrameChars, OuterRect(f), win.inactiveFrameAttr,
                  win.inactiveHeaderAttr, win.header);
  }
}

}  // namespace kor
