// What the parts of the help source reader share while they go through one source.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "makehelp/help_source.h"

namespace kor::help_source {

// A topic number where the source names one: a cross-reference or an index entry.
struct NumberUse {
  int line = 0;
  int topic = 0;
};

struct TopicRecord {
  int line = 0;  // of its @topic
  HelpTopicSource topic;
  int lastLine = 0;  // the last line that added to its text
};

// The topic whose text a line adds to: none before the first @topic, and a discarded one
// after an @topic that was refused, so its lines are checked but cause no further faults.
constexpr int kBeforeTopics = 0;
constexpr int kRefusedTopic = -1;

struct SourceState {
  CompiledHelpSource out;
  std::map<int, TopicRecord> topics;
  TopicRecord refused;
  int current = kBeforeTopics;
  int line = 0;
  std::string_view lineText;  // the line being read, for the columns of its messages
  int width = kHelpDefaultWidth;
  int widthLine = 0;                 // of the @width, 0 without one
  std::vector<NumberUse> crossRefs;  // every target, for the checks at the end
  std::vector<NumberUse> index;
  std::optional<NumberUse> openRef;  // a {ref N} still waiting for its {/ref}

  void Error(std::string text, std::optional<int> at = std::nullopt);
  // An error at a character of the current line; at points into lineText.
  void ErrorAt(const char* at, std::string text);
  void Warning(std::string text, int at);
  TopicRecord& Current();
};

// A topic number or width as written: decimal digits only, at most max.
std::optional<int> ParseNumber(std::string_view word, int max);

// One character of a source line as code page 437, pos moved past it. False, with the fault
// reported, for what is not UTF-8 or has no code; marks says whether the codes that carry a
// meaning in a help text are refused too.
bool TakeCharacter(SourceState& state, std::string_view line, std::size_t& pos, bool marks,
                   std::uint8_t& code);

// A line of topic text, with its marks, added to the current topic.
void AddTextLine(SourceState& state, std::string_view line);

// The checks that need the whole topic: cross-references left open, pages and their links.
void CloseTopic(SourceState& state);
// The checks that need the whole source, and the file's content built from it.
void Finish(SourceState& state);

}  // namespace kor::help_source
