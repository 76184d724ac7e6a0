// libvterm 0.1.4 loses combining characters once G0 has been designated, even as ASCII
// (ESC ( B), which curses sends with every plain rendition on many terminals. While G0 is
// ASCII already such a designation changes nothing on a terminal, so it is left out (a CAN
// stands in for it, ending a sequence it came in as the escape would).
#pragma once

#include <string>
#include <string_view>

namespace kor {

class CharsetGuard {
 public:
  // The bytes for libvterm; an escape cut off at the end is kept back until the rest comes.
  std::string Pass(std::string_view bytes);

 private:
  void Step(char byte, std::string& out);

  std::string held_;  // ESC, or ESC (, waiting for what follows
  bool g0Ascii_ = true;
};

}  // namespace kor
