// Whether the program's output has left the cursor shown or hidden (DECTCEM, CSI ? 25 h/l).
// libvterm brings the visibility back with the cursor it saved on entering the alternate
// screen; xterm and the Linux console keep the last setting, so a program that hides the
// cursor and leaves without showing it again leaves it hidden there. This keeps it their way.
#pragma once

#include <string>
#include <string_view>

namespace kor::e2e {

class CursorMode {
 public:
  void Feed(std::string_view bytes);
  bool Visible() const { return visible_; }

 private:
  void Apply(std::string_view sequence);

  std::string pending_;  // output from an escape sequence not yet complete
  bool visible_ = true;
};

}  // namespace kor::e2e
