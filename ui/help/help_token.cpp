#include "ui/help/help_token.h"

#include "ui/help/help_file.h"

namespace kor {
namespace {

constexpr std::uint8_t kEmphasisMarkLast = 3;
constexpr std::size_t kTargetLength = 3;

std::uint8_t ByteAt(std::span<const std::uint8_t> text, std::size_t pos) {
  return pos < text.size() ? text[pos] : kHelpEndMark;
}

HelpTokenKind KindOf(std::uint8_t b) {
  switch (b) {
    case kHelpEndMark:
      return HelpTokenKind::End;
    case kHelpTargetMark:
      return HelpTokenKind::Target;
    case kHelpCrossRefMark:
      return HelpTokenKind::CrossRef;
    case kHelpPageBreak:
      return HelpTokenKind::PageBreak;
    case kHelpLineBreak:
      return HelpTokenKind::LineBreak;
    default:
      return b <= kEmphasisMarkLast ? HelpTokenKind::Emphasis : HelpTokenKind::Char;
  }
}

}  // namespace

HelpToken HelpTokenAt(std::span<const std::uint8_t> text, std::size_t pos) {
  HelpToken token;
  token.byte = ByteAt(text, pos);
  token.kind = KindOf(token.byte);
  if (token.kind == HelpTokenKind::Target) {
    token.topic = static_cast<std::uint16_t>(ByteAt(text, pos + 1) | ByteAt(text, pos + 2) << 8);
    token.length = kTargetLength;
  }
  return token;
}

HelpToken HelpTokenAt(std::string_view text, std::size_t pos) {
  return HelpTokenAt(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                     pos);
}

}  // namespace kor
