#include "ui/host/key_relay.h"

#include <charconv>
#include <optional>
#include <vector>

namespace kor {
namespace {

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

struct ChildKey {
  VTermKey key = VTERM_KEY_NONE;
  VTermModifier mod = VTERM_MOD_NONE;
};

std::vector<int> Parameters(std::string_view text) {
  std::vector<int> values;
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t end = std::min(text.find(';', i), text.size());
    int value = 0;
    std::from_chars(text.data() + i, text.data() + end, value);
    values.push_back(value);
    i = end + 1;
  }
  return values;
}

// xterm's modifier parameter: 1 plus shift 1, alt 2, ctrl 4 (meta 8 taken as alt).
VTermModifier Modifier(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  int mod = bits & 7;
  if ((bits & 8) != 0) mod |= VTERM_MOD_ALT;
  return static_cast<VTermModifier>(mod);
}

VTermKey LetterKey(char final) {
  switch (final) {
    case 'A':
      return VTERM_KEY_UP;
    case 'B':
      return VTERM_KEY_DOWN;
    case 'C':
      return VTERM_KEY_RIGHT;
    case 'D':
      return VTERM_KEY_LEFT;
    case 'H':
      return VTERM_KEY_HOME;
    case 'F':
      return VTERM_KEY_END;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<VTermKey>(VTERM_KEY_FUNCTION(1 + final - 'P'));
    default:
      return VTERM_KEY_NONE;
  }
}

// The numbers of ESC [ n ~ (and rxvt's ESC [ n ^ and ESC [ n $).
VTermKey TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return VTERM_KEY_HOME;
    case 2:
      return VTERM_KEY_INS;
    case 3:
      return VTERM_KEY_DEL;
    case 4:
    case 8:
      return VTERM_KEY_END;
    case 5:
      return VTERM_KEY_PAGEUP;
    case 6:
      return VTERM_KEY_PAGEDOWN;
    default:
      break;
  }
  constexpr int kFunctionNumbers[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 23, 24};
  for (int n = 0; n < 12; ++n) {
    if (kFunctionNumbers[n] == number) return static_cast<VTermKey>(VTERM_KEY_FUNCTION(n + 1));
  }
  return VTERM_KEY_NONE;
}

// The keypad in application mode, ESC O and a letter.
VTermKey KeypadKey(char final) {
  if (final >= 'p' && final <= 'y') return static_cast<VTermKey>(VTERM_KEY_KP_0 + (final - 'p'));
  switch (final) {
    case 'j':
      return VTERM_KEY_KP_MULT;
    case 'k':
      return VTERM_KEY_KP_PLUS;
    case 'l':
      return VTERM_KEY_KP_COMMA;
    case 'm':
      return VTERM_KEY_KP_MINUS;
    case 'n':
      return VTERM_KEY_KP_PERIOD;
    case 'o':
      return VTERM_KEY_KP_DIVIDE;
    case 'M':
      return VTERM_KEY_KP_ENTER;
    case 'X':
      return VTERM_KEY_KP_EQUAL;
    default:
      return VTERM_KEY_NONE;
  }
}

// rxvt's Ctrl-arrows, ESC O a to d.
VTermKey RxvtArrow(char final) {
  return final >= 'a' && final <= 'd' ? LetterKey(static_cast<char>(final - 'a' + 'A'))
                                      : VTERM_KEY_NONE;
}

ChildKey ControlSequenceKey(std::string_view body, char final) {
  if (body.starts_with('[')) {  // the Linux console's F1 to F5
    if (final >= 'A' && final <= 'E' && body.size() == 1) {
      return {static_cast<VTermKey>(VTERM_KEY_FUNCTION(1 + final - 'A'))};
    }
    return {};
  }
  if (!body.empty() && (body[0] < '0' || body[0] > ';')) return {};  // private forms
  const std::vector<int> values = Parameters(body);
  const VTermModifier mod = values.size() > 1 ? Modifier(values[1]) : VTERM_MOD_NONE;
  if (final == '~') return {TildeKey(values[0]), mod};
  if (final == '^') return {TildeKey(values[0]), VTERM_MOD_CTRL};
  if (final == '$') return {TildeKey(values[0]), VTERM_MOD_SHIFT};
  if (final == 'Z') return {VTERM_KEY_TAB, VTERM_MOD_SHIFT};
  if (body.empty() || values[0] == 1) return {LetterKey(final), mod};
  return {};
}

ChildKey Ss3Key(char final) {
  if (const VTermKey key = LetterKey(final); key != VTERM_KEY_NONE) return {key};
  if (const VTermKey key = RxvtArrow(final); key != VTERM_KEY_NONE) return {key, VTERM_MOD_CTRL};
  return {KeypadKey(final)};
}

// A mouse report in any form goes to the child as its modes want it, or nowhere; false for a
// sequence that is no report.
bool RelayMouse(std::string_view sequence, ChildEmulator& child) {
  const bool x10 = sequence.starts_with("\x1b[M");
  const std::optional<MouseReport> report =
      x10 ? ParseX10MouseValues(sequence.substr(3)) : ParseMouseSequence(sequence);
  if (report) child.Mouse(*report);
  return report || x10 || sequence.starts_with("\x1b[<");
}

}  // namespace

void KeyRelay::Feed(std::string_view bytes, std::int64_t nowMs, ChildEmulator& child) {
  pending_ += bytes;
  lastByteMs_ = nowMs;
  Relay(false, child);
}

void KeyRelay::Expire(std::int64_t nowMs, ChildEmulator& child) {
  if (const auto deadline = Deadline(); deadline && nowMs >= *deadline) Relay(true, child);
}

std::optional<std::int64_t> KeyRelay::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return lastByteMs_ + kSequenceWaitMs;
}

// ESC [ parameters intermediates final; ESC O and one byte; ESC [ [ and one byte; X10 mouse
// reports with their three bytes. Anything else after ESC is Alt with that key.
std::size_t KeyRelay::SequenceLength(bool expired) const {
  const std::string_view bytes = pending_;
  const std::size_t wait = 0;
  if (bytes.size() < 2) return expired ? bytes.size() : wait;
  if (bytes[1] == 'O') return bytes.size() >= 3 ? 3 : (expired ? 2 : wait);
  if (bytes[1] != '[') return 2;
  if (bytes.size() >= 3 && bytes[2] == '[') return bytes.size() >= 4 ? 4 : (expired ? 3 : wait);
  if (bytes.size() >= 3 && bytes[2] == 'M')
    return bytes.size() >= 6 ? 6 : (expired ? bytes.size() : wait);
  for (std::size_t i = 2; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x40 && byte <= 0x7E) return i + 1;
    if (byte < 0x20 || byte > 0x3F) return i;  // not a sequence after all: up to here
  }
  return expired ? bytes.size() : wait;
}

namespace {

// The length of a start of the end mark that the bytes end with.
std::size_t PasteEndStart(std::string_view bytes) {
  for (std::size_t n = std::min(bytes.size(), kPasteEnd.size() - 1); n > 0; --n) {
    if (kPasteEnd.starts_with(bytes.substr(bytes.size() - n))) return n;
  }
  return 0;
}

}  // namespace

// False while the rest of the paste is still to come.
bool KeyRelay::RelayPaste(bool expired, ChildEmulator& child) {
  const std::string_view bytes = pending_;
  const std::size_t end = bytes.find(kPasteEnd);
  if (end == std::string_view::npos) {
    const std::size_t keep = expired ? 0 : PasteEndStart(bytes);
    child.Raw(bytes.substr(0, bytes.size() - keep));
    pending_.erase(0, pending_.size() - keep);
    return false;
  }
  child.Raw(bytes.substr(0, end));
  child.Paste(false);
  pasting_ = false;
  pending_.erase(0, end + kPasteEnd.size());
  return true;
}

void KeyRelay::Relay(bool expired, ChildEmulator& child) {
  while (!pending_.empty()) {
    if (pasting_) {
      if (!RelayPaste(expired, child)) return;
      continue;
    }
    if (pending_[0] != '\x1b') {
      const std::size_t end = std::min(pending_.find('\x1b'), pending_.size());
      child.Raw(std::string_view(pending_).substr(0, end));
      pending_.erase(0, end);
      continue;
    }
    const std::size_t length = SequenceLength(expired);
    if (length == 0) return;
    Sequence(std::string_view(pending_).substr(0, length), child);
    pending_.erase(0, length);
  }
}

void KeyRelay::Sequence(std::string_view sequence, ChildEmulator& child) {
  if (sequence == kPasteStart) {
    child.Paste(true);
    pasting_ = true;
    return;
  }
  if (RelayMouse(sequence, child)) return;
  ChildKey key;
  if (sequence.size() >= 3 && sequence[1] == 'O') {
    key = Ss3Key(sequence[2]);
  } else if (sequence.size() >= 3 && sequence[1] == '[') {
    key = ControlSequenceKey(sequence.substr(2, sequence.size() - 3), sequence.back());
  }
  if (key.key == VTERM_KEY_NONE) {
    child.Raw(sequence);
  } else {
    child.Key(key.key, key.mod);
  }
}

}  // namespace kor
