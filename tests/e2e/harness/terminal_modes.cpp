#include "tests/e2e/harness/terminal_modes.h"

#include <charconv>

namespace kor::e2e {
namespace {

constexpr char kEsc = '\x1b';
// Longer control sequences are not the ones looked for; they are dropped unread.
constexpr std::size_t kLongestSequence = 64;

// Where the escape sequence starting at esc ends, or npos while it is incomplete.
std::size_t SequenceEnd(const std::string& text, std::size_t esc) {
  if (esc + 1 >= text.size()) return std::string::npos;
  if (text[esc + 1] != '[') return esc + 2;
  for (std::size_t i = esc + 2; i < text.size(); ++i) {
    // A byte from 40h to 7Eh ends a control sequence; digits, semicolons and the question mark lie
    // below that range.
    if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
  }
  return text.size() - esc > kLongestSequence ? text.size() : std::string::npos;
}

// The numbers between the semicolons; an empty or broken one counts as 0.
template <class Each>
void ForEachParameter(std::string_view params, Each each) {
  for (;;) {
    const auto semicolon = params.find(';');
    const std::string_view part = params.substr(0, semicolon);
    int number = 0;
    // from_chars leaves the number at 0 when it finds no digits, and empty input still yields one
    // call with 0.
    std::from_chars(part.data(), part.data() + part.size(), number);
    each(number);
    if (semicolon == std::string_view::npos) return;
    params.remove_prefix(semicolon + 1);
  }
}

}  // namespace

void TerminalModes::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t done = 0;
  for (auto esc = pending_.find(kEsc); esc != std::string::npos; esc = pending_.find(kEsc, done)) {
    const std::size_t end = SequenceEnd(pending_, esc);
    if (end == std::string::npos) {
      // Text before the escape is dropped and the unfinished sequence kept, so "[?2" and "5l" join
      // up on later calls.
      pending_.erase(0, esc);
      return;
    }
    Apply(std::string_view(pending_).substr(esc, end - esc));
    done = end;
  }
  pending_.clear();
}

bool TerminalModes::Mode(int number) const {
  const auto found = modes_.find(number);
  if (found != modes_.end()) return found->second;
  // Modes the program has not touched are missing from the map; of these, 7 and 25 count as on.
  return number == 7 || number == 25;
}

void TerminalModes::Apply(std::string_view sequence) {
  if (sequence ==
      "\x1b"
      "c") {  // full reset
    *this = TerminalModes{};
    return;
  }
  if (sequence == "\x1b=" || sequence == "\x1b>") {
    keypadApplication_ = sequence[1] == '=';
    return;
  }
  if (sequence.size() < 3 || sequence[1] != '[') return;
  const char final = sequence.back();
  if (final == 'r' && sequence[2] != '?') {
    int top = 0;
    int bottom = 0;
    int index = 0;
    ForEachParameter(sequence.substr(2, sequence.size() - 3),
                     [&](int number) { (index++ == 0 ? top : bottom) = number; });
    wholeScreenScrolls_ = top <= 1 && (bottom == 0 || bottom >= 25);
    return;
  }
  if (sequence.ends_with(" q")) {
    cursorStyle_ = 0;
    std::from_chars(sequence.data() + 2, sequence.data() + sequence.size() - 2, cursorStyle_);
    return;
  }
  if (sequence.size() < 4 || sequence[2] != '?' || (final != 'h' && final != 'l')) return;
  ForEachParameter(sequence.substr(3, sequence.size() - 4),
                   [&](int number) { modes_[number] = final == 'h'; });
}

}  // namespace kor::e2e
