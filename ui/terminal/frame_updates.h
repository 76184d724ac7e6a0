// The rules by which an update of the screen chooses what to write. Pure.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "ui/screen/screen.h"
#include "ui/terminal/cell_look.h"

namespace kor {

// The attribute of the commonest blank of the frame, which a clear can paint where the
// terminal erases in the background colour set; nullopt where its look needs more than a
// background (bold, blink, reverse, or no colours at all).
std::optional<Attr> BlankToClearWith(std::span<const Cell> frame, ColourScheme scheme);

// Whether the unchanged cells of a row between the column last written and the next changed
// one are written again rather than moved over: all in the last one's attribute, a few of them,
// fewer than the bytes of the move.
bool RewritesGap(std::span<const Cell> row, int last, int next, std::size_t moveCost);

}  // namespace kor
