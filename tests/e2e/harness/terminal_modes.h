// The terminal modes the program's output has left set that libvterm does not report: DEC
// private modes (CSI ? n h/l: cursor visibility, mouse reports, focus events, bracketed paste,
// autowrap, cursor keys), the keypad mode (ESC = and ESC >) and the scrolling region (CSI t;b r).
// libvterm brings the cursor's visibility back with the cursor it saved on entering the
// alternate screen, and the cursor's shape with it; xterm and the Linux console keep the last
// setting, so a program that hides the cursor or changes its shape and leaves without putting
// it back leaves it so there. This keeps both their way.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kor::e2e {

class TerminalModes {
 public:
  void Feed(std::string_view bytes);
  bool Visible() const { return Mode(25); }
  // A DEC private mode: as set last, else as a terminal starts (autowrap and the cursor on).
  bool Mode(int number) const;
  // The cursor style DECSCUSR (CSI n SP q) set last; 0, the terminal's own default, until then.
  int CursorStyle() const { return cursorStyle_; }
  bool KeypadApplication() const { return keypadApplication_; }
  // No scrolling region narrower than the screen is set.
  bool WholeScreenScrolls() const { return wholeScreenScrolls_; }

 private:
  void Apply(std::string_view sequence);

  std::string pending_;  // output from an escape sequence not yet complete
  std::map<int, bool> modes_;
  bool keypadApplication_ = false;
  bool wholeScreenScrolls_ = true;
  int cursorStyle_ = 0;
};

}  // namespace kor::e2e
