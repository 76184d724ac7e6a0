/*
 * Animates a window opening from its centre and closing back to it, drawing blank, optionally
 * framed rectangles with a pause and an optional click at each step. The window's real contents
 * are left to the caller.
 */
#include <algorithm>

#include "ui/screen/window.h"
#include "ui/screen/window_internal.h"

namespace kor {
namespace {

constexpr int kClickHertz = 1000;

// Steps from the centre (0) towards the full rectangle (StepCount), both axes together.
int StepCount(const Rect& r) {
  // The longer axis decides: columns 1..20 and rows 1..10 give max(9, 4) = 9 steps.
  return std::max((r.x2 - r.x1) / 2, (r.y2 - r.y1) / 2);
}

// Multiplies before dividing to keep the fraction: centre 10, edge 1, step 3 of 9 gives 10 - 27 /
// 9 = 7. Steps must not be 0.
int Towards(int centre, int edge, int step, int steps) {
  return centre + (edge - centre) * step / steps;
}

Rect StepRect(const Rect& r, int step, int steps) {
  const int midX = r.x1 + (r.x2 - r.x1) / 2;
  const int midY = r.y1 + (r.y2 - r.y1) / 2;
  return {Towards(midX, r.x1, step, steps), Towards(midY, r.y1, step, steps),
          Towards(midX, r.x2, step, steps), Towards(midY, r.y2, step, steps)};
}

void DrawStep(const FramedWindow& win, const Rect& rect) {
  const WindowFrame& f = win.frame;
  for (int row = rect.y1; row <= rect.y2; ++row) {
    ScreenWriteRepeat(rect.x1, row, ' ', rect.x2 - rect.x1 + 1, f.windowAttr);
  }
  if (f.framed) DrawFrameWith(win.frameChars, rect, f.frameAttr, f.headerAttr, {});
  if (f.sound) ToneOn(kClickHertz);
  Delay(f.explodeDelay);
  if (f.sound) ToneOff();
}

}  // namespace

void WindowExplode(const FramedWindow& win) {
  const Rect outer = OuterRect(win.frame);
  const int steps = StepCount(outer);
  // Stops one step short of the full rectangle, which WindowShow draws itself.
  for (int step = 0; step < steps; ++step) DrawStep(win, StepRect(outer, step, steps));
}

void WindowImplode(const FramedWindow& win) {
  const Rect outer = OuterRect(win.frame);
  const int steps = StepCount(outer);
  for (int step = steps - 1; step >= 0; --step) {
    // Each rectangle is smaller than the last, so the background must return first or the larger
    // one's rim would remain.
    RestoreCells({&outer, 1}, win.frame.saved);
    DrawStep(win, StepRect(outer, step, steps));
  }
}

}  // namespace kor
