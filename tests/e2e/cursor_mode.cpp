/*
 * Follows a terminal's byte stream, which may arrive cut at any point, and keeps the last cursor
 * setting seen. Feed joins new bytes to the unfinished tail of earlier ones, cuts out each
 * complete escape sequence and hands it to Apply; plain text is skipped. Bytes must be fed in
 * output order, because a later setting overrides an earlier one.
 */
#include "tests/e2e/cursor_mode.h"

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
    // A byte in this range ends a control sequence: in "\x1b[?25l" the digits are passed over and
    // the l ends it.
    if (text[i] >= 0x40 && text[i] <= 0x7E) return i + 1;
  }
  return text.size() - esc > kLongestSequence ? text.size() : std::string::npos;
}

// Compares whole parameters, so "1025" does not count as "25".
bool HasParameter(std::string_view params, std::string_view wanted) {
  while (!params.empty()) {
    const auto semicolon = params.find(';');
    if (params.substr(0, semicolon) == wanted) return true;
    if (semicolon == std::string_view::npos) break;
    params.remove_prefix(semicolon + 1);
  }
  return false;
}

}  // namespace

void CursorMode::Feed(std::string_view bytes) {
  pending_.append(bytes);
  std::size_t done = 0;
  for (auto esc = pending_.find(kEsc); esc != std::string::npos; esc = pending_.find(kEsc, done)) {
    const std::size_t end = SequenceEnd(pending_, esc);
    if (end == std::string::npos) {
      // Keeps the unfinished start: "\x1b[?2" waits here until a later "5l" completes it.
      pending_.erase(0, esc);
      return;
    }
    Apply(std::string_view(pending_).substr(esc, end - esc));
    done = end;
  }
  pending_.clear();
}

void CursorMode::Apply(std::string_view sequence) {
  if (sequence ==
      "\x1b"
      "c") {  // full reset
    visible_ = true;
    return;
  }
  if (sequence.size() < 4 || sequence.substr(0, 3) != "\x1b[?") return;
  const char final = sequence.back();
  // The three leading bytes and the final one are cut off: "\x1b[?25;7h" leaves "25;7", whose
  // first parameter matches.
  if ((final == 'h' || final == 'l') &&
      HasParameter(sequence.substr(3, sequence.size() - 4), "25")) {
    visible_ = final == 'h';
  }
}

}  // namespace kor::e2e
