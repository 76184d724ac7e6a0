// libvterm 0.1.4 loops for ever on a repeat (CSI n b) that comes before any character has been
// printed: it has nothing to repeat and never moves on. A terminal does nothing there, so such a
// repeat is left out; once a character has been printed every byte goes through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace kor {

class RepeatGuard {
 public:
  // The bytes for libvterm. A control sequence cut off at the end is kept back until the rest
  // comes, since only its last byte tells whether it is a repeat.
  std::string Pass(std::string_view bytes);

 private:
  enum class State { Ground, Escape, Csi, String };
  void Step(char byte, std::string& out);
  void Ground(char byte, std::string& out);
  void Escape(char byte, std::string& out);
  void Csi(char byte, std::string& out);
  void String(char byte, std::string& out);
  void Flush(std::string& out, State next);

  State state_ = State::Ground;
  bool printed_ = false;
  int utf8Left_ = 0;  // continuation bytes still to come
  char32_t utf8_ = 0;
  std::string held_;  // the escape or control sequence read so far
};

}  // namespace kor
