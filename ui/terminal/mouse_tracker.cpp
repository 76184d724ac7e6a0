#include "ui/terminal/mouse_tracker.h"

#include <utility>

namespace kor {
namespace {

// The button code's bits: the low two name the button (3: released, in the forms other than
// SGR), then Shift, Meta and Control, motion, the wheel, and buttons 8 to 11.
constexpr unsigned kButtonBits = 0x03;
constexpr unsigned kMotionBit = 0x20;
constexpr unsigned kWheelBit = 0x40;
constexpr unsigned kExtraButtonsBit = 0x80;
constexpr unsigned kReleased = 3;

// Buttons 1, 2 and 3 of the terminal are left, middle and right.
constexpr std::uint8_t kButtonOf[3] = {kMouseButtonLeft, kMouseButtonMiddle, kMouseButtonRight};

bool Inside(int value, int limit) {
  return value >= 1 && value <= limit;
}

}  // namespace

std::optional<MouseEvent> MouseTracker::Event(const MouseReport& report, int originCol,
                                              int originRow) {
  const unsigned code = report.code;
  if ((code & (kMotionBit | kExtraButtonsBit)) != 0 || code > 0xFF) return std::nullopt;
  MouseEvent event;
  const int col = report.col - originCol;
  const int row = report.row - originRow;
  if (Inside(col, kScreenCols) && Inside(row, kScreenRows)) {
    event.col = col;
    event.row = row;
  }
  const unsigned button = code & kButtonBits;
  if ((code & kWheelBit) != 0) {
    if (report.release || button > 1) return std::nullopt;  // sideways, or no notch
    event.held = held_;
    event.wheel = button == 0 ? -1 : 1;
    event.fresh = std::exchange(fresh_, false);
    return event;
  }
  const bool release = report.release || button == kReleased;
  if (release) {
    const std::uint8_t before = held_;
    held_ = button == kReleased ? 0 : static_cast<std::uint8_t>(held_ & ~kButtonOf[button]);
    if (held_ == before) return std::nullopt;
  } else {
    held_ |= kButtonOf[button];
    event.pressed = true;
  }
  event.held = held_;
  event.fresh = std::exchange(fresh_, false);
  return event;
}

}  // namespace kor
