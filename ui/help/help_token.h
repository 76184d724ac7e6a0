// The byte grammar of a topic's unpacked text, read in one place: a character, an emphasis
// mark, a cross-reference's opening or closing mark, a target mark with its topic number, a line
// break, a page break, the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kor {

enum class HelpTokenKind : std::uint8_t {
  Char,
  Emphasis,  // byte is the emphasis, 1 to 3
  CrossRef,  // the mark that opens and closes a cross-reference's words
  Target,    // topic is the cross-reference's target; 0: the index
  LineBreak,
  PageBreak,
  End,
};

struct HelpToken {
  HelpTokenKind kind = HelpTokenKind::End;
  std::uint8_t byte = 0;    // the text's byte at the token's start
  std::uint16_t topic = 0;  // a target's number
  std::size_t length = 1;   // bytes the token covers: 3 for a target, else 1
};

// The token at pos. Behind the text's end the text has ended, so a target cut short reads the
// missing bytes of its number as 0 and still covers three bytes.
HelpToken HelpTokenAt(std::span<const std::uint8_t> text, std::size_t pos);
HelpToken HelpTokenAt(std::string_view text, std::size_t pos);

}  // namespace kor
