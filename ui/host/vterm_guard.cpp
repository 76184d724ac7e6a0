#include "ui/host/vterm_guard.h"

#include <wchar.h>

#include <algorithm>
#include <iterator>
#include <utility>

#include "ui/terminal/control_characters.h"

namespace kor {
namespace {

// No sequence a terminal knows is longer; a longer one keeps its start and its end.
constexpr std::size_t kMostHeld = 256;
constexpr std::string_view kFullReset =
    "\x1b"
    "c";  // RIS

bool IsHigh(char byte) {
  return static_cast<unsigned char>(byte) >= 0x80;
}
bool IsC0(char byte) {
  return !IsHigh(byte) && byte < 0x20;
}
bool IsFinal(char byte) {
  return byte >= 0x40 && byte <= 0x7e;
}
bool IsPrintableAscii(char byte) {
  return byte >= 0x20 && byte < kDel;
}

constexpr char kShiftOut = 0x0E;
constexpr char kShiftIn = 0x0F;
constexpr std::string_view kStringEnd = "\x1b\\";  // ST

bool PlainArguments(std::string_view arguments) {
  return std::all_of(arguments.begin(), arguments.end(),
                     [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

// The private modes that leave printing as it is: the cursor keys, the cursor's blinking and
// showing, the mouse, focus reports, the alternate screen, bracketed paste (shells turn that on
// at every prompt).
bool LeavesPrintingAlone(std::string_view mode) {
  constexpr std::string_view kModes[] = {"1",    "12",   "25",   "47",   "1000",
                                         "1002", "1003", "1004", "1005", "1006",
                                         "1015", "1047", "1048", "1049", "2004"};
  return std::find(std::begin(kModes), std::end(kModes), mode) != std::end(kModes);
}

// A control sequence that moves the cursor, erases, scrolls, inserts or deletes, sets colours
// or asks a question, with plain arguments, or sets one of the private modes above: none changes
// how text is printed. (Other modes, margins, protection and the rest have another leader, an
// intermediate or another final.)
bool KeepsTextPlain(std::string_view held, char final) {
  constexpr std::string_view kFinals = "@ABCDEFGHIJKLMPSTXZ`acdefgmnr";
  if (held.starts_with("\x1b[?") && (final == 'h' || final == 'l')) {
    std::string_view modes = held.substr(3);
    while (!modes.empty()) {
      const std::size_t end = std::min(modes.find(';'), modes.size());
      if (!LeavesPrintingAlone(modes.substr(0, end))) return false;
      modes.remove_prefix(std::min(end + 1, modes.size()));
    }
    return held.size() > 3;
  }
  return held.starts_with("\x1b[") && PlainArguments(held.substr(2)) &&
         kFinals.find(final) != std::string_view::npos;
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

std::string VTermGuard::Pass(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  runs_.clear();
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t plain = state_ == State::Ground ? PlainText(bytes.substr(i), out) : 0;
    if (plain > 0) {
      i += plain;
    } else {
      Step(bytes[i++], out);
    }
  }
  // Text before what ends plainness in the same bytes is not plain either, nor text before a
  // character left unfinished at their end: libvterm reads ill-formed UTF-8, and a character
  // finished in its next input, differently as its input is cut before them.
  if (!plain_ || utf8Left_ > 0 || leadHeld_) runs_.clear();
  return out;
}

// Printable ASCII outside any sequence, most of what a child writes, goes on in one piece.
std::size_t VTermGuard::PlainText(std::string_view bytes, std::string& out) {
  const auto end = std::find_if_not(bytes.begin(), bytes.end(), IsPrintableAscii);
  const auto length = static_cast<std::size_t>(end - bytes.begin());
  if (length == 0) return 0;
  if (utf8Left_ > 0 || leadHeld_) plain_ = false;  // an unfinished character before it
  PassLead(out);
  if (plain_) runs_.push_back({out.size(), length});
  out.append(bytes.substr(0, length));
  utf8Left_ = 0;  // an unfinished character shows nothing
  last_.assign(1, bytes[length - 1]);
  return length;
}

void VTermGuard::Step(char byte, std::string& out) {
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

// libvterm's reading of UTF-8 goes on across controls, whole sequences and the bytes FEh and
// FFh; only other text (a printable character, a byte from 80h to FDh) takes it further. So a C2h
// is held until the next text: if that is a byte from 80h to 9Fh, the two make a C1 control, which
// libvterm would print a column to the left, and both are left out.
void VTermGuard::Ground(char byte, std::string& out) {
  const auto code = static_cast<unsigned char>(byte);
  // libvterm's reading of a character cut by a control or a sequence depends on where its input
  // is cut as well.
  if (!IsHigh(byte) && (utf8Left_ > 0 || leadHeld_)) plain_ = false;
  if (byte == kEsc) {
    held_.assign(1, kEsc);
    state_ = State::Escape;
    return;
  }
  if (!IsHigh(byte)) {
    Control(byte, out);  // or DEL: printable ASCII took the short way
    return;
  }
  // How libvterm reads ill-formed UTF-8 depends on where its input is cut: text after it is not
  // plain.
  const bool continues = (code & 0xC0) == 0x80 && utf8Left_ > 0;
  const bool starts = code >= 0xC2 && code <= 0xF4 && utf8Left_ == 0;
  if (!continues && !starts) plain_ = false;
  if (code >= 0xFE) {
    out.push_back(byte);  // shown as a replacement; libvterm's reading of a character goes on
    return;
  }
  if (std::exchange(leadHeld_, false)) {
    if (code < 0xA0) return;
    // Before another C2h the held one goes as the replacement libvterm would show: passed
    // as itself it would stay unfinished in libvterm while the next is held here.
    out.append(code == 0xC2 ? "\xEF\xBF\xBD" : "\xC2");
  }
  if (code == 0xC2) {
    leadHeld_ = true;
  } else {
    out.push_back(byte);
  }
  if ((code & 0xC0) == 0x80 && utf8Left_ > 0) {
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

void VTermGuard::PassLead(std::string& out) {
  if (std::exchange(leadHeld_, false)) out.push_back('\xC2');
}

// Within an escape or control sequence, ESC starts another and CAN or SUB ends it; libvterm
// forgets the sequence so far, and so is it left out.
bool VTermGuard::Interrupted(char byte, std::string& out) {
  if (byte != kEsc && byte != kCan && byte != kSub) return false;
  if (byte == kEsc) {
    held_.assign(1, kEsc);
    state_ = State::Escape;
  } else {
    out.push_back(byte);  // ends a string libvterm may be in
    Finished();
  }
  return true;
}

void VTermGuard::Hold(char byte) {
  if (held_.size() < kMostHeld) held_.push_back(byte);
}

// After ESC: libvterm passes over DEL and bytes from 80h up, and carries out controls without
// leaving the sequence. A control goes out ahead of the sequence, which reaches libvterm whole.
void VTermGuard::Escape(char byte, std::string& out) {
  if (Interrupted(byte, out) || byte == kDel || IsHigh(byte)) return;
  if (IsC0(byte)) {
    Control(byte, out);
  } else if (byte == '[') {  // after intermediates too, as libvterm reads it
    held_.push_back(byte);
    separators_ = 0;
    state_ = State::Csi;
  } else if (byte == ']' || byte == 'P') {
    if (byte == 'P') plain_ = false;  // a device control string may set anything
    out += held_;
    out.push_back(byte);
    Finished();
    state_ = State::String;
  } else if (byte >= 0x30) {  // ESC \ ends a string too
    held_.push_back(byte);
    EndEscape(out);
  } else {
    Hold(byte);  // an intermediate
  }
}

// ESC c resets G0 to ASCII; ESC ( designates it. Of all escapes only these two leave how text
// prints as it was: the end of a string, and a designation of the set there is.
void VTermGuard::EndEscape(std::string& out) {
  const bool designation = held_.size() == 3 && held_[1] == '(';
  const bool redundant = designation && held_[2] == 'B' && g0Ascii_;
  out += redundant ? std::string_view(&kCan, 1) : std::string_view(held_);
  if (designation) g0Ascii_ = held_[2] == 'B';
  if (held_ == kFullReset) g0Ascii_ = true;
  if (!redundant && held_ != kStringEnd) plain_ = false;
  Finished();
}

// A byte from 80h up ends the sequence unfinished and is not shown: both are left out.
// Digits and separators behind the sixteenth argument are left out too.
void VTermGuard::Csi(char byte, std::string& out) {
  if (Interrupted(byte, out) || byte == kDel) return;
  if (IsHigh(byte)) {
    if (afterString_) out.push_back(kCan);  // the string libvterm is in ends where it began
    Finished();
  } else if (IsC0(byte)) {
    Control(byte, out);
  } else if (IsFinal(byte)) {
    EndCsi(byte, out);
  } else if (byte == ';' || byte == ':') {
    if (++separators_ < kMostArguments) Hold(byte);
  } else if (byte >= '0' && byte <= '9') {
    if (separators_ < kMostArguments) Hold(byte);
  } else {
    Hold(byte);
  }
}

void VTermGuard::EndCsi(char final, std::string& out) {
  if (final == 'b' && Repeat(out)) return;
  if (!KeepsTextPlain(held_, final)) plain_ = false;
  held_.push_back(final);
  out += held_;
  Finished();
}

// The repeat is written out as the characters it repeats, as a terminal shows them. Its count
// is that of the first argument (1 when none), at most a screenful of the largest size. False
// for a private or intermediate form, which is another command.
bool VTermGuard::Repeat(std::string& out) {
  constexpr long kMostRepeats = 1 << 16;
  // After the [, which may follow intermediates of the escape.
  const std::string_view arguments = std::string_view(held_).substr(held_.find('[') + 1);
  if (!std::all_of(arguments.begin(), arguments.end(),
                   [](char c) { return c >= '0' && c <= ';'; })) {
    return false;
  }
  long count = 0;
  for (std::size_t i = 0; i < arguments.size() && arguments[i] >= '0' && arguments[i] <= '9'; ++i) {
    count = std::min(count * 10 + (arguments[i] - '0'), kMostRepeats);
  }
  if (afterString_) out.push_back(kCan);  // the string libvterm is in ends where it began
  Finished();
  if (last_.empty()) return true;
  for (long i = 0; i < std::max(count, 1L); ++i) out += last_;
  return true;
}

// Shift out and shift in change the character set text is printed in.
void VTermGuard::Control(char byte, std::string& out) {
  if (byte == kShiftOut || byte == kShiftIn) plain_ = false;
  out.push_back(byte);
}

void VTermGuard::Finished() {
  held_.clear();
  afterString_ = false;
  state_ = State::Ground;
}

// An operating system command or device control string, ended by BEL or ESC.
void VTermGuard::String(char byte, std::string& out) {
  if (byte == kEsc) {
    held_.assign(1, kEsc);
    afterString_ = true;
    state_ = State::Escape;
    return;
  }
  if (IsHigh(byte)) plain_ = false;  // libvterm's reading of UTF-8 goes on in a string too
  out.push_back(byte);
  if (byte == kBel || byte == kCan || byte == kSub) state_ = State::Ground;
}

}  // namespace kor
