// The shipped help shows time pictures with what they write; each example must be what the
// clock really draws, and a picture the setup screen would accept.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/time_picture.h"
#include "makehelp/help_source.h"
#include "makehelp/source_file.h"
#include "ui/help/help_file.h"

namespace kor {
namespace {

// The characters the setup screen's time picture field accepts, and its length.
constexpr std::string_view kPictureCharacters = " :HMSehmst";
constexpr std::size_t kPictureFieldLength = 11;

struct Example {
  std::string picture;
  std::string shown;
  std::int32_t time;
  std::string line;
};

// Lines of the form "  {2}PICTURE{2}   RESULT", each under the last "at H:MM:SS" before it.
std::vector<Example> TimeExamples(const std::string& text) {
  const std::regex time(R"(\b[Aa]t (\d{1,2}):(\d\d):(\d\d)\b)");
  const std::regex example("^ +\x02([^\x02]+)\x02 +(\\S.*)$");
  std::vector<Example> examples;
  std::optional<std::int32_t> now;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end =
        std::min(text.find(static_cast<char>(kHelpLineBreak), start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    std::smatch match;
    if (std::regex_search(line, match, time)) {
      now = JoinTime(std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]));
    } else if (std::regex_match(line, match, example)) {
      EXPECT_TRUE(now.has_value()) << "an example before any time: " << line;
      examples.push_back({match[1], match[2], now.value_or(0), line});
    }
  }
  return examples;
}

TEST(HelpExamplesTest, TimePicturesShowWhatTheHelpSays) {
  std::string source, error;
  ASSERT_TRUE(ReadWholeFile(KORTOOLS_HELP_SOURCE, source, error)) << error;
  const CompiledHelpSource compiled = CompileHelpSource(source);
  ASSERT_FALSE(compiled.HasErrors());
  std::vector<Example> examples;
  for (const HelpTopicSource& topic : compiled.file.topics) {
    for (Example& e : TimeExamples(topic.text)) examples.push_back(std::move(e));
  }
  ASSERT_FALSE(examples.empty()) << "the help shows no time picture examples";
  for (const Example& e : examples) {
    EXPECT_EQ(FormatTime(e.picture, e.time), e.shown) << e.line;
    EXPECT_LE(e.picture.size(), kPictureFieldLength) << e.line;
    EXPECT_EQ(e.picture.find_first_not_of(kPictureCharacters), std::string::npos) << e.line;
  }
}

}  // namespace
}  // namespace kor
