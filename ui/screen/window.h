// Framed windows: rectangles shown over the screen that give back what lay beneath when
// hidden. Shown windows form a stack; the top one is current and owns the text window, the
// text attribute and the cursor. Off-screen pages let a form larger than its window be
// composed and shown in part.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/screen/screen.h"

namespace kor {

// Top-left, bottom-left, top-right, bottom-right, horizontal, vertical.
using FrameChars = std::array<std::uint8_t, 6>;
constexpr FrameChars kDefaultFrameChars = {0xD5, 0xD4, 0xB8, 0xBE, 0xCD, 0xB3};
constexpr FrameChars kBlankFrameChars = {' ', ' ', ' ', ' ', ' ', ' '};

struct WindowFrame {
  bool framed = false;
  bool explode = false;
  bool shadow = false;
  bool sound = false;
  std::uint16_t explodeDelay = 15;
  std::uint8_t shadowStyle = 1;  // 0: block characters, 1: attributes only
  std::uint8_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Attr frameAttr = 0, windowAttr = 0, headerAttr = 0, shadowAttr = 0;
  std::vector<std::uint8_t> saved;        // the screen beneath while shown; WindowMake sizes it
  std::vector<std::uint8_t> shadowSaved;  // the screen beneath the shadow
};

struct ScreenState {
  Rect textWindow;
  CursorState cursor;
  Attr textAttr = 0x07;
};

struct FramedWindow {
  WindowFrame frame;
  Rect inner;
  std::string header;
  FrameChars frameChars{};
  ScreenState own;
  ScreenState prior;
  std::vector<std::uint8_t> contents;  // the window's own cells while hidden (keepContents)
  bool clearOnShow = false;
  bool keepContents = false;
  bool shown = false;
  bool shownBefore = false;
  FrameChars inactiveFrameChars{};
  Attr inactiveFrameAttr = 0;
  Attr inactiveHeaderAttr = 0;
  bool redrawInactive = false;
};

struct WindowDefaultSettings {
  bool shadow = false;
  std::uint8_t shadowStyle = 1;
  Attr shadowAttr = 0x07;
  bool explode = false;
  std::uint16_t explodeDelay = 15;
  bool sound = true;
};

// Resets the stack, the defaults and the current frame set.
void WindowsInit();
WindowDefaultSettings& WindowDefaults();
FrameChars CurrentFrameChars();
void SetCurrentFrameChars(const FrameChars& chars);
// For tests: the next `count` allocations of windows and pages succeed and every later one
// fails; -1 lifts the limit (as at start).
void WindowLimitAllocations(int count);

// What a window is made with; its shadow, explosion and sound come from WindowDefaults.
struct WindowOptions {
  Rect area;  // the outer rectangle, the frame included
  bool framed = true;
  bool clearOnShow = true;
  bool keepContents = false;  // what the window shows is kept while it is hidden
  Attr windowAttr = 0x07;
  Attr frameAttr = 0x07;
  Attr headerAttr = 0x07;
  std::string_view header;
};

bool WindowMake(std::unique_ptr<FramedWindow>& win, const WindowOptions& options);
bool WindowShow(FramedWindow* win);
FramedWindow* WindowHideTop();
void WindowDispose(std::unique_ptr<FramedWindow>& win);  // a shown window is left alone
void WindowRemove(std::unique_ptr<FramedWindow>& win);
bool WindowIsShown(const FramedWindow* win);
bool WindowToFront(FramedWindow* win);
FramedWindow* CurrentWindow();

void DrawFrame(int x1, int y1, int x2, int y2, Attr frameAttr, Attr headerAttr,
               std::string_view header);

struct ScreenPage {
  std::uint16_t rows = 0, cols = 0;
  std::vector<Cell> cells;
};

bool PageMake(ScreenPage& page, int rows, int cols);
void PageDispose(ScreenPage& page);
void PageClear(ScreenPage& page, Attr attr, std::uint8_t ch);
bool PageSelect(ScreenPage& page);
void PageDeselect();
void PageCopyToWindow(const ScreenPage& page, int row, int col);

}  // namespace kor
