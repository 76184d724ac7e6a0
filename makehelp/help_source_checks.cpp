// The checks that need a whole topic or the whole source: what the viewer would lose or could
// not follow, and what the help file's areas cannot hold.
#include <algorithm>

#include "makehelp/help_source_internal.h"
#include "ui/help/help_file.h"
#include "ui/help/help_token.h"
#include "ui/screen/cp437.h"

namespace kor::help_source {
namespace {

constexpr int kMaxPages = 99;
constexpr int kMaxCrossRefs = 50;
constexpr std::size_t kMaxBlock = 0xFFFF;

struct TextShape {
  int pages = 0;
  int crossRefs = 0;
  bool loneLastLine = false;  // a full page pushed the last line alone onto the last page
};

// The pages as the viewer breaks the text in the program's help window, and its links.
TextShape ShapeOf(std::string_view text) {
  TextShape shape;
  std::size_t pageStart = 0;
  int row = 0;
  bool afterFullPage = false;
  const auto endPage = [&](std::size_t p) {
    ++shape.pages;
    pageStart = p + 1;
    afterFullPage = row == kHelpRowsPerPage;
    row = 0;
  };
  for (std::size_t p = 0; p < text.size();) {
    const HelpToken token = HelpTokenAt(text, p);
    if (token.kind == HelpTokenKind::Target) {
      ++shape.crossRefs;
    } else if (token.kind == HelpTokenKind::PageBreak && p == pageStart) {
      pageStart = p + 1;
    } else if (token.kind == HelpTokenKind::PageBreak ||
               (token.kind == HelpTokenKind::LineBreak && ++row == kHelpRowsPerPage)) {
      endPage(p);
    }
    p += token.length;
  }
  if (pageStart < text.size()) ++shape.pages;
  shape.loneLastLine = afterFullPage && row == 1 && pageStart < text.size();
  return shape;
}

std::string TopicText(int topic) {
  return "topic " + std::to_string(topic);
}

void CheckCrossRefs(SourceState& s) {
  for (const NumberUse& ref : s.crossRefs) {
    if (ref.topic == 0 && s.index.empty()) {
      s.Error("{ref 0} opens the topic index, but there is no @index", ref.line);
    } else if (ref.topic != 0 && !s.topics.contains(ref.topic)) {
      s.Error("{ref " + std::to_string(ref.topic) + "}: there is no " + TopicText(ref.topic),
              ref.line);
    }
  }
}

void CheckIndex(SourceState& s, std::size_t topicCount) {
  for (const NumberUse& entry : s.index) {
    if (!s.topics.contains(entry.topic))
      s.Error("@index: there is no " + TopicText(entry.topic), entry.line);
  }
  // With every entry a topic, entries beyond the topic count repeat some.
  const bool allFound = std::all_of(s.index.begin(), s.index.end(),
                                    [&](const NumberUse& e) { return s.topics.contains(e.topic); });
  if (allFound && s.index.size() > topicCount) {
    s.Error("the index lists " + std::to_string(s.index.size()) +
                " entries, more than the topic numbers of the file (1 to " +
                std::to_string(topicCount) + ")",
            s.index[topicCount].line);
  }
}

const TopicRecord& LongestName(const SourceState& s) {
  return std::max_element(s.topics.begin(), s.topics.end(),
                          [](const auto& a, const auto& b) {
                            return a.second.topic.name.size() < b.second.topic.name.size();
                          })
      ->second;
}

// The name and order areas are read as one block each, and a topic's text must fit the
// viewer's buffer, whose size is a 16-bit number.
void CheckSizes(SourceState& s, const HelpFileSource& file) {
  const TopicRecord& longest = LongestName(s);
  const std::size_t nameBytes = file.topics.size() * (longest.topic.name.size() + 1);
  if (nameBytes > kMaxBlock) {
    s.Error("the names of " + std::to_string(file.topics.size()) +
                " topics, as long as this one, take " + std::to_string(nameBytes) +
                " bytes, more than the 65535 a help file holds",
            longest.line);
  }
  std::vector<std::string> texts;
  for (const HelpTopicSource& topic : file.topics)
    texts.push_back(topic.text + static_cast<char>(kHelpEndMark));
  const HelpPackTable table = ChoosePackTable(texts);
  for (const auto& [number, record] : s.topics) {
    const std::size_t need = UnpackBufferSize(texts[static_cast<std::size_t>(number - 1)], table);
    if (need > kMaxBlock) {
      s.Error(TopicText(number) + " is too long: it needs " + std::to_string(need) +
                  " bytes of the viewer's buffer, which holds at most 65535",
              record.line);
    }
  }
}

// The index shows as many columns of names as fit the text width, here at most one.
void CheckIndexColumns(SourceState& s) {
  if (s.index.empty()) return;
  const TopicRecord& longest = LongestName(s);
  const std::size_t length = longest.topic.name.size();
  const auto most = static_cast<std::size_t>(s.width - kHelpWidthMargin);
  if (length > most) {
    s.Warning("the name \"" + Cp437ToUtf8(longest.topic.name) + "\" has " + std::to_string(length) +
                  " characters; at @width " + std::to_string(s.width) +
                  " the topic index shows names of at most " + std::to_string(most) +
                  ", so F1 in the help shows no index",
              longest.line);
  }
}

}  // namespace

void CloseTopic(SourceState& s) {
  if (s.openRef) {
    s.Error("{ref " + std::to_string(s.openRef->topic) + "} has no {/ref} before the topic ends",
            s.openRef->line);
    s.openRef.reset();
  }
  if (s.current == kRefusedTopic) return;
  const TopicRecord& record = s.topics[s.current];
  const TextShape shape = ShapeOf(record.topic.text);
  if (shape.pages > kMaxPages) {
    s.Error(TopicText(s.current) + " fills " + std::to_string(shape.pages) +
                " pages of the help window, which shows at most " + std::to_string(kMaxPages),
            record.line);
  }
  if (shape.loneLastLine) {
    s.Warning(TopicText(s.current) +
                  " ends with this line alone on its last page, behind a full "
                  "page of " +
                  std::to_string(kHelpRowsPerPage) +
                  " lines; shorten the topic or break the page earlier with {page}",
              record.lastLine);
  }
  if (shape.crossRefs > kMaxCrossRefs) {
    s.Error(TopicText(s.current) + " has " + std::to_string(shape.crossRefs) +
                " cross-references; the help window reaches only the first " +
                std::to_string(kMaxCrossRefs),
            record.line);
  }
}

void Finish(SourceState& s) {
  if (s.topics.empty()) {
    s.Error("no @topic: a help file holds at least one topic", 0);
    return;
  }
  HelpFileSource& file = s.out.file;
  file.windowWidth = static_cast<std::uint8_t>(s.width);
  const int last = s.topics.rbegin()->first;
  for (int t = 1; t <= last; ++t) {
    const auto found = s.topics.find(t);
    file.topics.push_back(found != s.topics.end() ? found->second.topic
                                                  : HelpTopicSource{{}, {}, true});
  }
  for (const NumberUse& entry : s.index)
    file.index.push_back(static_cast<std::uint16_t>(entry.topic));
  CheckCrossRefs(s);
  CheckIndex(s, file.topics.size());
  CheckSizes(s, file);
  CheckIndexColumns(s);
}

}  // namespace kor::help_source
