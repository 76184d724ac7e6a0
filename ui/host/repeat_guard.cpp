#include "ui/host/repeat_guard.h"

#include <wchar.h>

#include <algorithm>

namespace kor {
namespace {

constexpr char kEsc = 0x1b;
constexpr char kBel = 0x07;
constexpr char kCan = 0x18;
constexpr char kSub = 0x1a;
constexpr char kDel = 0x7f;

bool IsHigh(char byte) {
  return static_cast<unsigned char>(byte) >= 0x80;
}
bool IsC0(char byte) {
  return !IsHigh(byte) && byte < 0x20;
}
bool IsFinal(char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}

// Whether libvterm puts the character in a cell of its own, which it can then repeat. Controls
// and characters without width (combining, zero-width) leave nothing to repeat; where the
// locale does not know a character, its repeat is rather left out than risked.
bool TakesACell(char32_t ch) {
  if (ch < 0xA0) return ch >= 0x20 && ch != 0x7f;
  if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return true;  // shown as a replacement
  return wcwidth(static_cast<wchar_t>(ch)) > 0;
}

// The continuation bytes a UTF-8 lead byte announces; 0 for a byte that starts nothing.
int Continuations(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return 0;
}

}  // namespace

std::string RepeatGuard::Pass(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) Step(byte, out);
  return out;
}

void RepeatGuard::Step(char byte, std::string& out) {
  switch (state_) {
    case State::Ground:
      Ground(byte, out);
      break;
    case State::Escape:
      Escape(byte, out);
      break;
    case State::Csi:
      Csi(byte, out);
      break;
    case State::String:
      String(byte, out);
      break;
  }
}

void RepeatGuard::Flush(std::string& out, State next) {
  out += held_;
  held_.clear();
  state_ = next;
}

void RepeatGuard::Ground(char byte, std::string& out) {
  const auto code = static_cast<unsigned char>(byte);
  if (byte == kEsc) {
    utf8Left_ = 0;
    held_.assign(1, kEsc);
    state_ = State::Escape;
    return;
  }
  out.push_back(byte);
  if (!IsHigh(byte)) {
    utf8Left_ = 0;  // an unfinished sequence shows nothing
    if (TakesACell(code)) last_.assign(1, byte);
  } else if ((code & 0xC0) == 0x80 && utf8Left_ > 0) {
    utf8_ = (utf8_ << 6) | (code & 0x3F);
    character_.push_back(byte);
    if (--utf8Left_ == 0 && TakesACell(utf8_)) last_ = character_;
  } else {
    // A stray continuation byte, or one that starts nothing, is not always shown (not within a
    // control sequence): its repeat is rather left out than risked.
    utf8Left_ = Continuations(code);
    utf8_ = code & (0x3F >> utf8Left_);
    character_.assign(1, byte);
  }
}

// Within an escape or control sequence, ESC starts another and CAN or SUB ends it; libvterm
// forgets the sequence so far, and so is it left out, which keeps libvterm out of any sequence
// but the one held.
bool RepeatGuard::Interrupted(char byte, std::string& out) {
  if (byte != kEsc && byte != kCan && byte != kSub) return false;
  held_.clear();
  if (byte == kEsc) {
    held_.assign(1, kEsc);
    state_ = State::Escape;
  } else {
    out.push_back(byte);  // ends a string libvterm may be in
    state_ = State::Ground;
  }
  return true;
}

// After ESC: libvterm passes over DEL and bytes from 80h up, and carries out controls without
// leaving the sequence. A control goes out ahead of the sequence, which reaches libvterm whole.
void RepeatGuard::Escape(char byte, std::string& out) {
  if (Interrupted(byte, out) || byte == kDel || IsHigh(byte)) return;
  if (byte == '[') {  // after intermediates too, as libvterm reads it
    held_.push_back(byte);
    state_ = State::Csi;
  } else if (byte == ']' || byte == 'P') {
    held_.push_back(byte);
    Flush(out, State::String);
  } else if (IsC0(byte)) {
    out.push_back(byte);
  } else {
    held_.push_back(byte);
    if (byte >= 0x30) Flush(out, State::Ground);  // ESC \ ends a string too
  }
}

// A byte from 80h up ends the sequence unfinished and is not shown: both are left out.
void RepeatGuard::Csi(char byte, std::string& out) {
  if (Interrupted(byte, out) || byte == kDel) return;
  if (IsHigh(byte)) {
    held_.clear();
    state_ = State::Ground;
  } else if (IsFinal(byte)) {
    if (byte == 'b') {
      Repeat(out);
      return;
    }
    held_.push_back(byte);
    Flush(out, State::Ground);
  } else if (IsC0(byte)) {
    out.push_back(byte);
  } else {
    held_.push_back(byte);
  }
}

// The repeat is written out as the characters it repeats, as a terminal shows them: libvterm's
// own loops with nothing to repeat and loses a character at the margin. Its count is that of
// the first argument (1 when none), at most a screenful of the largest size.
void RepeatGuard::Repeat(std::string& out) {
  constexpr long kMostRepeats = 1 << 16;
  // After the [, which may follow intermediates of the escape.
  const std::string_view arguments = std::string_view(held_).substr(held_.find('[') + 1);
  const bool repeat =
      std::all_of(arguments.begin(), arguments.end(), [](char c) { return c >= '0' && c <= ';'; });
  if (!repeat) {  // a private or intermediate form is another command
    held_.push_back('b');
    Flush(out, State::Ground);
    return;
  }
  long count = 0;
  for (std::size_t i = 0; i < arguments.size() && arguments[i] >= '0' && arguments[i] <= '9'; ++i) {
    count = std::min(count * 10 + (arguments[i] - '0'), kMostRepeats);
  }
  held_.clear();
  state_ = State::Ground;
  if (last_.empty()) return;
  for (long i = 0; i < std::max(count, 1L); ++i) out += last_;
}

// An operating system command or device control string, ended by BEL or ESC.
void RepeatGuard::String(char byte, std::string& out) {
  if (byte == kEsc) {
    held_.assign(1, kEsc);
    state_ = State::Escape;
    return;
  }
  out.push_back(byte);
  if (byte == kBel || byte == kCan || byte == kSub) state_ = State::Ground;
}

}  // namespace kor
