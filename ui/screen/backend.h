// What the screen services need from the thing that shows the cells and delivers keys: the
// terminal in the program, an in-memory stand-in in the tests.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "ui/screen/screen.h"

namespace kor {

struct ScreenFrame {
  std::span<const Cell> cells;  // kScreenCols * kScreenRows, row by row
  CursorState cursor;
};

// The mouse's buttons, as bits of MouseEvent::held.
constexpr std::uint8_t kMouseButtonLeft = 1;
constexpr std::uint8_t kMouseButtonRight = 2;
constexpr std::uint8_t kMouseButtonMiddle = 4;

// A button going down or up, or a notch of the wheel, as the terminal reported it.
struct MouseEvent {
  std::uint8_t held = 0;  // the buttons down after it
  bool pressed = false;   // a button went down
  int wheel = 0;          // -1 a notch up, 1 a notch down; the buttons as they were
  int col = 0, row = 0;   // the screen position, from 1; both 0 off the screen
  // The first event since the terminal was handed over and taken back: buttons held before
  // were released unseen.
  bool fresh = false;
  bool operator==(const MouseEvent&) const = default;
};

using BackendInput = std::variant<Key, MouseEvent>;

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  // Colour, or monochrome when the display has no colours.
  virtual DisplayKind Display() const = 0;

  // Shows the frame while in full-screen mode; sends only what changed since the last one.
  virtual void Present(const ScreenFrame& frame) = 0;

  // True as soon as a key or mouse event is ready; timeoutMs -1 waits without limit, 0 only
  // looks.
  virtual bool WaitKey(int timeoutMs) = 0;
  // The next key or mouse event; only called after WaitKey returned true. Ctrl-Break is key
  // 0000h.
  virtual BackendInput TakeInput() = 0;

  // Mouse events from now on, whenever the full screen is up; false, and nothing changed,
  // where the terminal has no mouse.
  virtual bool StartMouse() = 0;

  // While the terminal is too small for the screen, its notice swallows every key but these,
  // which reach the program as ever, and tells of `leave` (a key's name) as the way out; with
  // none, only Ctrl-Break, which ends the program there.
  virtual void PassThroughNotice(std::span<const Key> keys, std::string_view leave) = 0;

  virtual void Tone(bool on, int hertz) = 0;

  // Console text (CP437) in an attribute, outside full-screen mode.
  virtual void ConsoleOut(std::string_view text, Attr attr, Attr normal) = 0;

  // Takes the terminal for the cell screen and hands it back to the console. Coming back
  // repaints everything from the next frame.
  virtual bool EnterFullScreen() = 0;
  virtual void LeaveFullScreen() = 0;
  virtual bool FullScreen() const = 0;

  // A child program borrows the terminal in the shell's modes, over the full screen as last
  // presented; taking it back repaints everything from the next frame.
  virtual void LendToChild() = 0;
  virtual void TakeBackFromChild() = 0;
  // While lent, once the child has ended: the line (bytes in the child's encoding, like its
  // output) on a new line below what the child left, in the terminal's own colours, and then
  // the next key, which is dropped. Keys typed before the line were the child's.
  virtual void HoldForKey(std::string_view line) = 0;
  // In the full screen: the whole screen painted again now from the cells, over whatever
  // reached the terminal from elsewhere.
  virtual void Repaint() = 0;
};

}  // namespace kor
