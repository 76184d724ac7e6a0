#include "ui/screen/window.h"

#include <algorithm>
#include <utility>

#include "sys/allocation.h"
#include "ui/screen/window_internal.h"

namespace kor {
namespace {

constexpr int kMaxCoordinate = 255;  // the record keeps coordinates in bytes

struct WindowModule {
  std::vector<FramedWindow*> stack;  // bottom first
  WindowDefaultSettings defaults;
  FrameChars frameChars = kDefaultFrameChars;
  ScreenPage* selectedPage = nullptr;
  AllocationBudget allocations;
};

WindowModule windowModule;

bool ValidSpan(int first, int last) {
  return first >= 1 && first <= last && last <= kMaxCoordinate;
}

// Lossless only after ValidSpan has passed the value: 256 would wrap to 0.
std::uint8_t Byte(int value) {
  return static_cast<std::uint8_t>(value);
}

// Making a window after its buffers are allocated: shadow, frame, interior and defaults.
bool FillWindow(FramedWindow& win, bool framed, Attr windowAttr, Attr frameAttr, Attr headerAttr) {
  WindowFrame& f = win.frame;
  const WindowDefaultSettings& defaults = windowModule.defaults;
  if (defaults.shadow && f.x2 + ShadowWidth(defaults.shadowStyle) <= kScreenCols &&
      f.y2 < kScreenRows) {
    f.shadowStyle = defaults.shadowStyle;
    if (!WindowAllocate([&] { f.shadowSaved.resize(CellBytes(ShadowSavedRects(f))); })) {
      return false;
    }
    f.shadow = true;
    f.shadowAttr = MapAttr(defaults.shadowAttr);
  }
  f.windowAttr = MapAttr(windowAttr);
  f.headerAttr = MapAttr(headerAttr);
  f.framed = framed && f.x2 - f.x1 + 1 > 2 && f.y2 - f.y1 + 1 > 2;
  const int edge = f.framed ? 1 : 0;
  win.inner = {f.x1 + edge, f.y1 + edge, f.x2 - edge, f.y2 - edge};
  win.frameChars = f.framed ? windowModule.frameChars : kBlankFrameChars;
  f.frameAttr = f.framed ? MapAttr(frameAttr) : f.windowAttr;
  win.inactiveFrameChars = win.frameChars;
  win.inactiveFrameAttr = f.frameAttr;
  win.inactiveHeaderAttr = f.headerAttr;
  win.redrawInactive = false;
  f.explode = (f.x2 - f.x1 >= 2 || f.y2 - f.y1 >= 2) && defaults.explode;
  f.explodeDelay = defaults.explodeDelay;
  f.sound = defaults.sound;
  win.own = {win.inner, {win.inner.x1, win.inner.y1, CursorGetShape()}, f.windowAttr};
  return true;
}

}  // namespace

void WindowsInit() {
  if (windowModule.selectedPage) ScreenSelectScreen();
  windowModule = WindowModule{};
}

WindowDefaultSettings& WindowDefaults() {
  return windowModule.defaults;
}
FrameChars CurrentFrameChars() {
  return windowModule.frameChars;
}
void SetCurrentFrameChars(const FrameChars& chars) {
  windowModule.frameChars = chars;
}
void WindowLimitAllocations(int count) {
  windowModule.allocations.Limit(count);
}

std::vector<FramedWindow*>& WindowStack() {
  return windowModule.stack;
}
ScreenPage*& SelectedPage() {
  return windowModule.selectedPage;
}

bool WindowAllocate(const std::function<void()>& allocate) {
  return windowModule.allocations.Take() && TryAllocate(allocate);
}

ScreenState SaveScreenState() {
  return {TextWindow(), CursorSave(), TextAttr()};
}

void RestoreScreenState(const ScreenState& saved) {
  TextWindowSet(saved.textWindow);
  CursorRestore(saved.cursor);
  TextAttrSet(saved.textAttr);
}

Rect OuterRect(const WindowFrame& frame) {
  return {frame.x1, frame.y1, frame.x2, frame.y2};
}

// Two bytes a cell, character and attribute: columns 1..10 by rows 1..3 take 60 bytes. An inverted
// rectangle counts as 0.
std::size_t CellBytes(std::span<const Rect> rects) {
  std::size_t bytes = 0;
  for (const Rect& r : rects) {
    bytes += 2 * static_cast<std::size_t>(std::max(r.x2 - r.x1 + 1, 0)) *
             static_cast<std::size_t>(std::max(r.y2 - r.y1 + 1, 0));
  }
  return bytes;
}

// Writes row by row, one rectangle after another, and stops when the buffer is full. RestoreCells
// needs the same rectangles in the same order.
void SaveCells(std::span<const Rect> rects, std::span<std::uint8_t> out) {
  std::size_t i = 0;
  for (const Rect& r : rects) {
    for (int row = r.y1; row <= r.y2; ++row) {
      for (int col = r.x1; col <= r.x2 && i + 1 < out.size(); ++col) {
        const Cell cell = ScreenCellAt(col, row);
        out[i++] = cell.ch;
        out[i++] = cell.attr;
      }
    }
  }
}

void RestoreCells(std::span<const Rect> rects, std::span<const std::uint8_t> saved) {
  std::size_t offset = 0;
  for (const Rect& r : rects) {
    if (offset >= saved.size()) return;
    ScreenRestoreRect(r, saved.subspan(offset));
    offset += CellBytes({&r, 1});
  }
}

// Must run before the window or its shadow is drawn, or their own cells would be saved as the
// background.
void SaveBeneath(const WindowFrame& frame, std::span<std::uint8_t> saved,
                 std::span<std::uint8_t> shadowSaved) {
  const Rect outer = OuterRect(frame);
  SaveCells({&outer, 1}, saved);
  if (frame.shadow) SaveCells(ShadowSavedRects(frame), shadowSaved);
}

// With overlapping windows, call this from the top down: each buffer holds the screen as the
// windows below left it.
void PutBackBeneath(const WindowFrame& frame) {
  if (frame.shadow) RestoreCells(ShadowSavedRects(frame), frame.shadowSaved);
  const Rect outer = OuterRect(frame);
  RestoreCells({&outer, 1}, frame.saved);
}

bool WindowMake(std::unique_ptr<FramedWindow>& win, const WindowOptions& options) {
  if (WindowIsShown(win.get())) return false;  // it is on the stack and must stay alive
  win.reset();
  const auto [x1, y1, x2, y2] = options.area;
  const std::string_view header = options.header;
  if (!ValidSpan(x1, x2) || !ValidSpan(y1, y2)) return false;
  std::unique_ptr<FramedWindow> made;
  const Rect outer{x1, y1, x2, y2};
  const std::size_t bytes = CellBytes({&outer, 1});
  if (!WindowAllocate([&] { made = std::make_unique<FramedWindow>(); }) ||
      !WindowAllocate([&] { made->frame.saved.resize(bytes); }) ||
      (options.keepContents && !WindowAllocate([&] { made->contents.resize(bytes); })) ||
      (!header.empty() && !WindowAllocate([&] { made->header = header; }))) {
    return false;
  }
  WindowFrame& f = made->frame;
  f.x1 = Byte(x1);
  f.y1 = Byte(y1);
  f.x2 = Byte(x2);
  f.y2 = Byte(y2);
  made->clearOnShow = options.clearOnShow;
  made->keepContents = options.keepContents;
  if (!FillWindow(*made, options.framed, options.windowAttr, options.frameAttr,
                  options.headerAttr)) {
    return false;
  }
  win = std::move(made);
  return true;
}

bool WindowShow(FramedWindow* win) {
  if (!win || win->shown) return false;
  FramedWindow* const below = CurrentWindow();
  if (!WindowAllocate([&] { windowModule.stack.push_back(win); })) return false;
  WindowFrame& f = win->frame;
  win->prior = SaveScreenState();
  CursorSetShape(CursorShape::Hidden);
  if (below) RedrawFrameLook(*below, false);
  SaveBeneath(f, f.saved, f.shadowSaved);
  TextAttrSet(f.windowAttr);
  TextWindowSet(win->inner);
  if (f.explode) WindowExplode(*win);
  if (win->keepContents && win->shownBefore) {
    const Rect outer = OuterRect(f);
    RestoreCells({&outer, 1}, win->contents);
  } else {
    if (f.framed)
      DrawFrameWith(win->frameChars, OuterRect(f), f.frameAttr, f.headerAttr, win->header);
    if (win->clearOnShow) TextWindowClear();
  }
  if (f.shadow) DrawShadow(f);
  TextWindowSet(win->inner);
  CursorRestore(win->own.cursor);
  win->shown = win->shownBefore = true;
  return true;
}

FramedWindow* WindowHideTop() {
  FramedWindow* const win = CurrentWindow();
  if (!win) return nullptr;
  WindowFrame& f = win->frame;
  win->own.cursor = CursorSave();
  if (win->clearOnShow && !win->keepContents) {
    win->own.cursor.col = win->inner.x1;
    win->own.cursor.row = win->inner.y1;
  }
  CursorSetShape(CursorShape::Hidden);
  const Rect outer = OuterRect(f);
  if (win->keepContents) SaveCells({&outer, 1}, win->contents);
  if (f.shadow) RestoreCells(ShadowSavedRects(f), f.shadowSaved);
  if (f.explode) WindowImplode(*win);
  RestoreCells({&outer, 1}, f.saved);
  RestoreScreenState(win->prior);
  win->shown = false;
  windowModule.stack.pop_back();
  if (FramedWindow* const next = CurrentWindow()) RedrawFrameLook(*next, true);
  return win;
}

// Freeing a shown window would leave a dangling pointer on the stack.
void WindowDispose(std::unique_ptr<FramedWindow>& win) {
  if (!WindowIsShown(win.get())) win.reset();
}

void WindowRemove(std::unique_ptr<FramedWindow>& win) {
  // A covered window that cannot be brought forward stays shown and owned by the caller.
  if (WindowIsShown(win.get()) && !(WindowToFront(win.get()) && WindowHideTop() == win.get())) {
    return;
  }
  WindowDispose(win);
}

// Null counts as not shown, so WindowMake and WindowDispose accept an empty pointer.
bool WindowIsShown(const FramedWindow* win) {
  return win && win->shown;
}

FramedWindow* CurrentWindow() {
  return windowModule.stack.empty() ? nullptr : windowModule.stack.back();
}

}  // namespace kor
