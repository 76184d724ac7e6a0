#include "ui/screen/mouse_buttons.h"

#include <bit>

namespace kor {
namespace {

bool OnScreen(const MouseEvent& event) {
  return event.col > 0 && event.row > 0;
}

}  // namespace

// Left EFh, right EEh, both EDh, middle ECh, ... all three E9h.
Key MouseButtonsKey(std::uint8_t buttons) {
  buttons &= kMouseButtonLeft | kMouseButtonRight | kMouseButtonMiddle;
  return buttons == 0 ? Key{0} : ExtendedKey(static_cast<std::uint8_t>(0xF0 - buttons));
}

std::optional<MouseKey> MouseButtons::Take(const MouseEvent& event, bool chord) {
  if (event.fresh) Reset();
  if (event.wheel != 0) {
    if (!OnScreen(event)) return std::nullopt;
    return MouseKey{event.wheel < 0 ? kKeyUp : kKeyDown, event.col, event.row};
  }
  if (event.pressed && !waiting_) {
    if (!OnScreen(event)) return std::nullopt;
    if (!chord) return MouseKey{MouseButtonsKey(event.held), event.col, event.row};
    waiting_ = true;
    col_ = event.col;
    row_ = event.row;
  }
  if (!waiting_) return std::nullopt;
  if (std::popcount(event.held) > std::popcount(largest_)) largest_ = event.held;
  if (event.held != 0) return std::nullopt;
  const MouseKey key{MouseButtonsKey(largest_), col_, row_};
  Reset();
  return key;
}

}  // namespace kor
