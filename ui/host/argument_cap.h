// libvterm 0.1.4 writes past its sixteen arguments when a control sequence has more (sixteen
// separators or more) and crashes. A terminal keeps the first ones, so the separators and digits
// behind the sixteenth argument are left out and the sequence means what its first sixteen say.
#pragma once

#include <string>
#include <string_view>

namespace kor {

class ArgumentCap {
 public:
  static constexpr int kMostArguments = 16;

  // The bytes for libvterm; a sequence cut off at the end goes on with the next bytes.
  std::string Pass(std::string_view bytes);

 private:
  enum class State { Ground, Escape, Csi };
  bool Keep(char byte);

  State state_ = State::Ground;
  int separators_ = 0;
};

}  // namespace kor
