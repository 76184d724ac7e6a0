#include "ui/help/help_token.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kor {
namespace {

using enum HelpTokenKind;

struct TokenCase {
  std::string_view text;
  std::size_t pos;
  HelpTokenKind kind;
  std::uint8_t byte;
  std::uint16_t topic;
  std::size_t length;
};

// Text literals with embedded NULs are given with their sizes.
const TokenCase kCases[] = {
    {{"A", 1}, 0, Char, 'A', 0, 1},
    {{"\x01", 1}, 0, Emphasis, 1, 0, 1},
    {{"\x03", 1}, 0, Emphasis, 3, 0, 1},
    {{"\x05", 1}, 0, CrossRef, 5, 0, 1},
    {{"\x04\x34\x12\x05", 4}, 0, Target, 4, 0x1234, 3},
    {{"\x04\x00\x00", 3}, 0, Target, 4, 0, 3},  // the index
    {{"\x0D", 1}, 0, LineBreak, 13, 0, 1},
    {{"\x0C", 1}, 0, PageBreak, 12, 0, 1},
    {{"\x00", 1}, 0, End, 0, 0, 1},
    {{"\x06", 1}, 0, Char, 6, 0, 1},
    {{"\xFE", 1}, 0, Char, 0xFE, 0, 1},
    {{"AB", 2}, 2, End, 0, 0, 1},            // behind the text it has ended
    {{"x\x04\x07", 3}, 1, Target, 4, 7, 3},  // a number cut short reads its missing byte as 0
    {{"x\x04", 2}, 1, Target, 4, 0, 3},
};

TEST(HelpTokenTest, EachByteReadsAsItsToken) {
  for (const TokenCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "text of " << c.text.size() << " bytes at " << c.pos);
    const HelpToken token = HelpTokenAt(c.text, c.pos);
    EXPECT_EQ(token.kind, c.kind);
    EXPECT_EQ(token.byte, c.byte);
    EXPECT_EQ(token.topic, c.topic);
    EXPECT_EQ(token.length, c.length);
  }
}

TEST(HelpTokenTest, WalkingByLengthsVisitsEveryTokenOnce) {
  const std::string text("Go \x04\x02\x00\x05here\x05.\x0D\x01x\x01\x0C\x00", 19);
  std::string kinds;  // C character, E emphasis, R cross-reference, T target, L, P breaks, Z end
  for (std::size_t p = 0; p < text.size();) {
    const HelpToken token = HelpTokenAt(text, p);
    kinds += "CERTLPZ"[static_cast<int>(token.kind)];
    p += token.length;
  }
  EXPECT_EQ(kinds, "CCCTRCCCCRCLECEPZ");
}

}  // namespace
}  // namespace kor
