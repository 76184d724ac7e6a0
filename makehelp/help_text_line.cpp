// A line of topic text: its characters as code page 437 and its marks as the bytes the viewer
// reads, with the width the line takes on the screen.
#include <algorithm>
#include <cstdio>

#include "makehelp/help_source_internal.h"
#include "ui/help/help_file.h"
#include "ui/screen/cp437.h"

namespace kor::help_source {
namespace {

constexpr char32_t kTab = U'\t';
constexpr char32_t kBomCharacter = 0xFEFF;

std::string Hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

bool IsTextMark(std::uint8_t code) {
  return code == kHelpEndMark || (code >= 1 && code <= kHelpCrossRefMark) ||
         code == kHelpPageBreak || code == kHelpLineBreak;
}

// Why a decoded character cannot stand in a help text; empty when it can.
std::string Refusal(char32_t cp, std::string_view written, std::optional<std::uint8_t> code,
                    bool marks) {
  if (cp == kTab) return "a tab; lay the text out with blanks";
  if (cp == kBomCharacter) return "a byte-order mark; only the very start of the file may hold one";
  if (cp < 0x20 || cp == 0x7F) return "the control character U+" + Hex(cp, 4);
  if (!code) return "U+" + Hex(cp, 4) + " \"" + std::string(written) + "\" is not in code page 437";
  if (marks && IsTextMark(*code)) {
    return "\"" + std::string(written) + "\" is code " + std::to_string(*code) +
           ", which marks the text of a help topic and cannot be shown";
  }
  return {};
}

struct TextLine {
  SourceState& state;
  std::string_view line;
  std::string bytes;
  int shown = 0;          // characters the line puts on the screen
  bool endsPage = false;  // a page break with no character behind it

  void Show(char code) {
    bytes.push_back(code);
    ++shown;
    endsPage = false;
  }

  bool Fail(std::size_t pos, const std::string& text) {
    state.ErrorAt(line.data() + pos, text);
    return false;
  }

  std::string RefOpenedAt() const {
    return " (the cross-reference opened at line " + std::to_string(state.openRef->line) + ")";
  }

  bool Emphasis(std::size_t pos, char which) {
    if (state.openRef)
      return Fail(pos, "an emphasis mark inside a cross-reference" + RefOpenedAt());
    bytes.push_back(static_cast<char>(which - '0'));
    return true;
  }

  bool PageBreak(std::size_t pos) {
    if (state.openRef) return Fail(pos, "a page break inside a cross-reference" + RefOpenedAt());
    bytes.push_back(static_cast<char>(kHelpPageBreak));
    endsPage = true;
    return true;
  }

  bool OpenRef(std::size_t pos, std::string_view mark) {
    const std::optional<int> target =
        ParseNumber(mark.substr(std::min<std::size_t>(4, mark.size())), 0xFFFF);
    if (!target) {
      return Fail(pos, "{" + std::string(mark) +
                           "}: a cross-reference names a topic number, 0 for the topic index");
    }
    if (state.openRef) {
      return Fail(pos, "a cross-reference inside another" + RefOpenedAt() +
                           "; close that one with {/ref} first");
    }
    state.openRef = NumberUse{state.line, *target};
    if (state.current != kRefusedTopic) state.crossRefs.push_back(*state.openRef);
    bytes += {static_cast<char>(kHelpTargetMark), static_cast<char>(*target & 0xFF),
              static_cast<char>(*target >> 8), static_cast<char>(kHelpCrossRefMark)};
    return true;
  }

  bool CloseRef(std::size_t pos) {
    if (!state.openRef) return Fail(pos, "{/ref} without a {ref N} before it");
    state.openRef.reset();
    bytes.push_back(static_cast<char>(kHelpCrossRefMark));
    return true;
  }

  bool Mark(std::size_t& pos) {
    const std::size_t end = line.find('}', pos);
    if (end == std::string_view::npos) return Fail(pos, "a { without its }; write {{ for a brace");
    const std::string_view mark = line.substr(pos + 1, end - pos - 1);
    const std::size_t at = pos;
    pos = end + 1;
    if (mark == "1" || mark == "2" || mark == "3") return Emphasis(at, mark[0]);
    if (mark == "page") return PageBreak(at);
    if (mark == "/ref") return CloseRef(at);
    if (mark.starts_with("ref ") || mark == "ref") return OpenRef(at, mark);
    return Fail(at, "unknown mark {" + std::string(mark) +
                        "}; the marks are {1} {2} {3} {ref N} {/ref} {page}, and {{ for a brace");
  }

  bool Character(std::size_t& pos) {
    std::uint8_t code = 0;
    if (!TakeCharacter(state, line, pos, true, code)) return false;
    Show(static_cast<char>(code));
    return true;
  }

  bool Read() {
    for (std::size_t pos = 0; pos < line.size();) {
      const bool brace = line.compare(pos, 2, "{{") == 0;
      if (brace) {
        Show('{');
        pos += 2;
      } else if (line[pos] == '{' ? !Mark(pos) : !Character(pos)) {
        return false;
      }
    }
    return true;
  }
};

}  // namespace

bool TakeCharacter(SourceState& state, std::string_view line, std::size_t& pos, bool marks,
                   std::uint8_t& code) {
  const std::size_t start = pos;
  const std::optional<char32_t> cp = DecodeUtf8(line, pos);
  if (!cp) {
    state.ErrorAt(line.data() + start, "byte " + Hex(static_cast<unsigned char>(line[start]), 2) +
                                           "h is not UTF-8; save the source as UTF-8");
    return false;
  }
  const std::optional<std::uint8_t> found = GlyphToCp437(*cp);
  const std::string why = Refusal(*cp, line.substr(start, pos - start), found, marks);
  if (!why.empty()) {
    state.ErrorAt(line.data() + start, why);
    return false;
  }
  code = *found;
  return true;
}

void AddTextLine(SourceState& state, std::string_view line) {
  TextLine text{state, line, {}, 0};
  // A refused line adds no text and leaves the open cross-reference as it found it, so its
  // fault is not reported again at the end of the topic.
  const std::optional<NumberUse> openBefore = state.openRef;
  if (!text.Read()) {
    state.openRef = openBefore;
    return;
  }
  const int most = state.width - kHelpWidthMargin;
  if (text.shown > most) {
    state.Error("the line holds " + std::to_string(text.shown) + " characters; at @width " +
                std::to_string(state.width) + " a line holds at most " + std::to_string(most));
  }
  // The line break would open the next page with an empty line.
  if (!text.endsPage) text.bytes.push_back(static_cast<char>(kHelpLineBreak));
  TopicRecord& topic = state.Current();
  topic.topic.text += text.bytes;
  topic.lastLine = state.line;
}

}  // namespace kor::help_source
