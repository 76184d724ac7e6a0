#include "makehelp/help_source.h"

#include <algorithm>
#include <charconv>

#include "makehelp/help_source_internal.h"

namespace kor {
namespace help_source {

constexpr int kMaxTopics = 0x7FFF;  // the index order area, two bytes a topic, fits 16 bits
constexpr std::size_t kMaxNameLength = 254;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

void SourceState::Error(std::string text, std::optional<int> at) {
  out.messages.push_back({at.value_or(line), 0, false, std::move(text)});
}

void SourceState::Warning(std::string text, int at) {
  out.messages.push_back({at, 0, true, std::move(text)});
}

void SourceState::ErrorAt(const char* at, std::string text) {
  // Columns count characters, not the bytes of their UTF-8 forms.
  const auto column = std::count_if(
      lineText.data(), at, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  out.messages.push_back({line, static_cast<int>(column) + 1, false, std::move(text)});
}

TopicRecord& SourceState::Current() {
  return current == kRefusedTopic ? refused : topics[current];
}

std::optional<int> ParseNumber(std::string_view word, int max) {
  const bool digits =
      !word.empty() && word.size() <= 9 &&
      std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
  int value = 0;
  if (!digits) return std::nullopt;
  std::from_chars(word.data(), word.data() + word.size(), value);
  if (value > max) return std::nullopt;
  return value;
}

namespace {

// Splits off the next word of a directive line, blanks around it dropped.
std::string_view NextWord(std::string_view& rest) {
  const std::size_t start = std::min(rest.find_first_not_of(' '), rest.size());
  const std::size_t end = std::min(rest.find(' ', start), rest.size());
  const std::string_view word = rest.substr(start, end - start);
  rest.remove_prefix(end);
  return word;
}

// The lines up to the next @topic are checked but add to no topic.
void DiscardTopic(SourceState& s) {
  if (s.current != kBeforeTopics) CloseTopic(s);
  s.current = kRefusedTopic;
  s.refused = {};
}

void Width(SourceState& s, std::string_view rest) {
  const std::string_view word = NextWord(rest);
  const std::optional<int> width = ParseNumber(word, kHelpMaxWidth);
  if (s.widthLine != 0) {
    s.Error("a second @width; the first is at line " + std::to_string(s.widthLine));
  } else if (s.current != kBeforeTopics) {
    s.Error("@width must come before the first @topic");
  } else if (!width || *width < kHelpMinWidth || !NextWord(rest).empty()) {
    s.ErrorAt(word.data(), "@width " + std::string(word) + ": the help window opens at column " +
                               std::to_string(kToolsHelpLeft) + ", so its width is " +
                               std::to_string(kHelpMinWidth) + " to " +
                               std::to_string(kHelpMaxWidth) + " columns, frame included");
  } else {
    s.width = *width;
    s.widthLine = s.line;
  }
}

std::optional<std::string> TopicName(SourceState& s, std::string_view rest) {
  const std::string_view text = rest.substr(std::min(rest.find_first_not_of(' '), rest.size()));
  std::string name;
  for (std::size_t pos = 0; pos < text.size();) {
    std::uint8_t code = 0;
    if (!TakeCharacter(s, text, pos, false, code)) return std::nullopt;
    name.push_back(static_cast<char>(code));
  }
  if (name.empty()) {
    s.Error("@topic needs a name behind its number; the topic index lists topics by name");
    return std::nullopt;
  }
  if (name.size() > kMaxNameLength) {
    s.Error("the name has " + std::to_string(name.size()) + " characters; a name holds at most " +
            std::to_string(kMaxNameLength));
    return std::nullopt;
  }
  return name;
}

void Topic(SourceState& s, std::string_view rest) {
  DiscardTopic(s);
  const std::string_view word = NextWord(rest);
  const std::optional<int> number = ParseNumber(word, kMaxTopics);
  if (word.empty()) {
    s.Error("@topic needs a number and a name, as in: @topic 3 KorMail scanner");
  } else if (!number || *number == 0) {
    s.ErrorAt(word.data(), "@topic " + std::string(word) + ": a topic number is 1 to " +
                               std::to_string(kMaxTopics));
  } else if (const auto found = s.topics.find(*number); found != s.topics.end()) {
    s.Error("topic " + std::to_string(*number) + " is already defined at line " +
            std::to_string(found->second.line));
  } else if (std::optional<std::string> name = TopicName(s, rest)) {
    s.current = *number;
    s.topics[*number] = {s.line, {*name, {}, false}};
  }
}

void Index(SourceState& s, std::string_view rest) {
  for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
    const std::optional<int> topic = ParseNumber(word, 0xFFFF);
    if (!topic || *topic == 0) {
      s.ErrorAt(word.data(),
                "@index: " + std::string(word) + " names no topic; an entry is a topic number");
    } else {
      s.index.push_back({s.line, *topic});
    }
  }
}

void Directive(SourceState& s, std::string_view line) {
  if (const std::size_t tab = line.find('\t'); tab != std::string_view::npos) {
    s.ErrorAt(line.data() + tab, "a tab; separate the words with blanks");
    return;
  }
  std::string_view rest = line;
  const std::string_view word = NextWord(rest);
  if (word == "@width") {
    Width(s, rest);
  } else if (word == "@topic") {
    Topic(s, rest);
  } else if (word == "@index") {
    Index(s, rest);
  } else {
    // A misspelt @topic is one fault, not one for every line of its text.
    DiscardTopic(s);
    s.ErrorAt(word.data(), "unknown directive " + std::string(word) +
                               "; the directives are @width, @topic and @index (@@ starts a "
                               "text line with @)");
  }
}

void Line(SourceState& s, std::string_view line) {
  const bool literalAt = line.starts_with("@@");
  if (line.starts_with('@') && !literalAt) {
    Directive(s, line);
  } else if (s.current != kBeforeTopics) {
    AddTextLine(s, literalAt ? line.substr(1) : line);
  } else if (line.find_first_not_of(' ') != std::string_view::npos && !line.starts_with('#')) {
    s.Error(
        "text before the first @topic; only blank lines, # comments and @width may stand there");
  }
}

}  // namespace
}  // namespace help_source

bool CompiledHelpSource::HasErrors() const {
  return std::any_of(messages.begin(), messages.end(),
                     [](const HelpMessage& m) { return !m.warning; });
}

CompiledHelpSource CompileHelpSource(std::string_view source) {
  help_source::SourceState state;
  // Editors may start a UTF-8 file with a byte-order mark; it is not part of the text.
  if (source.starts_with(help_source::kBom)) source.remove_prefix(help_source::kBom.size());
  while (!source.empty()) {
    const std::size_t end = std::min(source.find('\n'), source.size());
    std::string_view line = source.substr(0, end);
    source.remove_prefix(std::min(end + 1, source.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    ++state.line;
    state.lineText = line;
    help_source::Line(state, line);
  }
  if (state.current != help_source::kBeforeTopics) help_source::CloseTopic(state);
  help_source::Finish(state);
  // Line 0, the source as a whole, sorts behind every line.
  const auto key = [](const HelpMessage& m) { return static_cast<unsigned>(m.line - 1); };
  std::stable_sort(state.out.messages.begin(), state.out.messages.end(),
                   [&](const HelpMessage& a, const HelpMessage& b) { return key(a) < key(b); });
  return std::move(state.out);
}

}  // namespace kor
