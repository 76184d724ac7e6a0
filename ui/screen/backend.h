// What the screen services need from the thing that shows the cells and delivers keys: the
// terminal in the program, an in-memory stand-in in the tests.
#pragma once

#include <span>
#include <string_view>

#include "ui/screen/screen.h"

namespace kor {

struct ScreenFrame {
  std::span<const Cell> cells;  // kScreenCols * kScreenRows, row by row
  CursorState cursor;
};

class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;

  // Colour, or monochrome when the display has no colours.
  virtual DisplayKind Display() const = 0;

  // Shows the frame while in full-screen mode; sends only what changed since the last one.
  virtual void Present(const ScreenFrame& frame) = 0;

  // True as soon as a key is ready; timeoutMs -1 waits without limit, 0 only looks.
  virtual bool WaitKey(int timeoutMs) = 0;
  // The next key; only called after WaitKey returned true. Ctrl-Break is key 0000h.
  virtual Key TakeKey() = 0;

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
};

}  // namespace kor
