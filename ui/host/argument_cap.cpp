#include "ui/host/argument_cap.h"

namespace kor {
namespace {

constexpr char kEsc = 0x1B;

bool IsIntermediate(char byte) {
  return byte >= 0x20 && byte <= 0x2F;
}

bool IsFinal(char byte) {
  return byte >= 0x40 && byte <= 0x7E;
}

}  // namespace

std::string ArgumentCap::Pass(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char byte : bytes) {
    if (Keep(byte)) out.push_back(byte);
  }
  return out;
}

// An escape starts anew wherever it comes; controls inside a sequence go through as libvterm
// carries them out there.
bool ArgumentCap::Keep(char byte) {
  if (byte == kEsc) {
    state_ = State::Escape;
    return true;
  }
  switch (state_) {
    case State::Ground:
      return true;
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        separators_ = 0;
      } else if (!IsIntermediate(byte)) {
        state_ = State::Ground;
      }
      return true;
    case State::Csi:
      if (byte == ';' || byte == ':') return ++separators_ < kMostArguments;
      if (byte >= '0' && byte <= '9') return separators_ < kMostArguments;
      if (IsFinal(byte)) state_ = State::Ground;
      return true;
  }
  return true;
}

}  // namespace kor
