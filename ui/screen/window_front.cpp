#include <algorithm>

#include "ui/screen/window.h"
#include "ui/screen/window_internal.h"

namespace kor {
namespace {

// A window being moved, with what it shows and what will lie beneath it afterwards.
struct MovedWindow {
  FramedWindow* win = nullptr;
  std::vector<std::uint8_t> contents, saved, shadowSaved;
};

std::vector<MovedWindow> PrepareMoves(std::span<FramedWindow* const> windows) {
  std::vector<MovedWindow> moved;
  for (FramedWindow* win : windows) {
    const WindowFrame& f = win->frame;
    moved.push_back({win, std::vector<std::uint8_t>(f.saved.size()),
                     std::vector<std::uint8_t>(f.saved.size()),
                     std::vector<std::uint8_t>(f.shadowSaved.size())});
  }
  return moved;
}

void TakeOff(MovedWindow& m) {
  const Rect outer = OuterRect(m.win->frame);
  SaveCells({&outer, 1}, m.contents);
  PutBackBeneath(m.win->frame);
}

void PutOn(MovedWindow& m) {
  const WindowFrame& f = m.win->frame;
  SaveBeneath(f, m.saved, m.shadowSaved);
  const Rect outer = OuterRect(f);
  RestoreCells({&outer, 1}, m.contents);
  if (f.shadow) DrawShadow(f);
}

// Composes the new order on the page: moved[0] is the window coming to the front, the rest
// the windows above it, bottom to top.
void Compose(std::vector<MovedWindow>& moved) {
  std::for_each(moved.rbegin(), moved.rend(), TakeOff);
  std::for_each(moved.begin() + 1, moved.end(), PutOn);
  RedrawFrameLook(*moved.back().win, false);
  PutOn(moved.front());
  RedrawFrameLook(*moved.front().win, true);
}

void CopyPageToScreen(const ScreenPage& page) {
  TextWindowSet(Rect{});
  PageCopyToWindow(page, 1, 1);
}

}  // namespace

bool WindowToFront(FramedWindow* win) {
  if (!WindowIsShown(win)) return false;
  std::vector<FramedWindow*>& stack = WindowStack();
  const auto at = std::find(stack.begin(), stack.end(), win);
  if (at == stack.end()) return false;
  if (at + 1 == stack.end()) return true;

  ScreenPage page;
  std::vector<MovedWindow> moved;
  const auto prepare = [&] { moved = PrepareMoves({at, stack.end()}); };
  if (!PageMake(page, kScreenRows, kScreenCols) || !WindowAllocate(prepare)) return false;
  std::ranges::copy(ScreenCells(), page.cells.begin());
  PageSelect(page);
  Compose(moved);
  PageDeselect();
  for (MovedWindow& m : moved) {
    m.win->frame.saved.swap(m.saved);
    m.win->frame.shadowSaved.swap(m.shadowSaved);
  }

  // Each prior state is the one of the window beneath: the window above this one now rests
  // on what this one rested on, and this one on the old top.
  FramedWindow* const above = *(at + 1);
  const ScreenState ownState = above->prior;
  above->prior = win->prior;
  win->prior = SaveScreenState();
  std::rotate(at, at + 1, stack.end());
  CopyPageToScreen(page);
  RestoreScreenState(ownState);
  return true;
}

}  // namespace kor
