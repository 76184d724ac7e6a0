// Steps shared by the window and page files; not for use outside ui/screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/screen/window.h"

namespace kor {

// --- Module state (window.cpp).
// Shown windows, bottom first: the back is the current window.
std::vector<FramedWindow*>& WindowStack();
ScreenPage*& SelectedPage();
// Runs one allocation of the module; false when memory (or the test limit) refuses it.
bool WindowAllocate(const std::function<void()>& allocate);

ScreenState SaveScreenState();
void RestoreScreenState(const ScreenState& saved);

// --- Cells of rectangles, row by row, two bytes a cell (window.cpp).
Rect OuterRect(const WindowFrame& frame);
std::size_t CellBytes(std::span<const Rect> rects);
void SaveCells(std::span<const Rect> rects, std::span<std::uint8_t> out);
void RestoreCells(std::span<const Rect> rects, std::span<const std::uint8_t> saved);
// What lay under the window and its shadow, saved into the given buffers and put back.
void SaveBeneath(const WindowFrame& frame, std::span<std::uint8_t> saved,
                 std::span<std::uint8_t> shadowSaved);
void PutBackBeneath(const WindowFrame& frame);

// --- The shadow (window_shadow.cpp).
int ShadowWidth(std::uint8_t shadowStyle);
// The cells saved under the shadow: the row below and the columns to the right.
std::array<Rect, 2> ShadowSavedRects(const WindowFrame& frame);
void DrawShadow(const WindowFrame& frame);

// --- Frames (frame.cpp).
void DrawFrameWith(const FrameChars& chars, const Rect& rect, Attr frameAttr, Attr headerAttr,
                   std::string_view header);
// The window's frame in its active or inactive look; only for windows with redrawInactive.
void RedrawFrameLook(const FramedWindow& win, bool active);

// --- The animation (window_explode.cpp).
void WindowExplode(const FramedWindow& win);
// Shrinks the window over what it saved; the caller puts the saved screen back afterwards.
void WindowImplode(const FramedWindow& win);

}  // namespace kor
