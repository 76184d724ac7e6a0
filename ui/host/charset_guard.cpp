#include "ui/host/charset_guard.h"

namespace kor {
namespace {

constexpr char kEsc = 0x1B;
constexpr char kCan = 0x18;

}  // namespace

std::string CharsetGuard::Pass(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) Step(byte, out);
  return out;
}

void CharsetGuard::Step(char byte, std::string& out) {
  if (held_.empty()) {
    if (byte == kEsc) {
      held_.push_back(byte);
    } else {
      out.push_back(byte);
    }
    return;
  }
  if (held_.size() == 1) {
    if (byte == '(') {
      held_.push_back(byte);
      return;
    }
    if (byte == 'c') g0Ascii_ = true;  // a full reset
    out += held_;
    held_.clear();
    Step(byte, out);
    return;
  }
  // ESC ( and the character set it designates.
  const bool ascii = byte == 'B';
  if (ascii && g0Ascii_) {
    out.push_back(kCan);  // still ends a sequence it came in, as the escape would
  } else {
    out += held_;
    out.push_back(byte);
  }
  g0Ascii_ = ascii;
  held_.clear();
}

}  // namespace kor
