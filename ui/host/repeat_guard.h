// libvterm 0.1.4 loops for ever on a repeat (CSI n b) that has nothing to repeat, and loses a
// character after one that reaches the margin. No repeat reaches it: each is written out as the
// characters it repeats, as a terminal shows them, and one with nothing to repeat is left out.
// For that the guard reads sequences as libvterm does, and passes each on whole or not at all:
// libvterm is never left inside one that the guard has finished with.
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
  void Repeat(std::string& out);
  bool Interrupted(char byte, std::string& out);

  State state_ = State::Ground;
  std::string last_;       // the last character printed, which a repeat repeats
  std::string character_;  // the UTF-8 character being read
  int utf8Left_ = 0;       // continuation bytes still to come
  char32_t utf8_ = 0;
  std::string held_;  // the escape or control sequence read so far
};

}  // namespace kor
