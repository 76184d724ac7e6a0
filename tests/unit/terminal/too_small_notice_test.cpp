#include "ui/terminal/too_small_notice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kor {
namespace {

// The words of the lines, in order, a size counting as one.
std::vector<std::string> WordsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> words;
  for (const std::string& line : lines) {
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = std::min(line.find(' ', start), line.size());
      if (end < line.size() && line.compare(end + 1, 2, "x ") == 0)
        end = std::min(line.find(' ', end + 3), line.size());
      words.push_back(line.substr(start, end - start));
      start = end + 1;
    }
  }
  return words;
}

TEST(TooSmallNoticeTest, SaysTheSizeNeededTheSizeNowAndTheWayOut) {
  const std::vector<std::string> lines = BreakIntoLines(TooSmallNoticeText(80, 24, "Esc"), 80);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "KorTools needs a window of at least 80 x 25 characters (now 80 x 24).",
                       "Enlarge the window, or press Esc to quit."}));
  EXPECT_EQ(BreakIntoLines(TooSmallNoticeText(70, 20, "Ctrl-\\"), 80).back(),
            "Enlarge the window, or press Ctrl-\\ to quit.");
}

// At every width the lines fit, keep every word whole and in order, and a size on one line;
// no line could have taken the next word too.
TEST(TooSmallNoticeTest, BreaksOnlyBetweenWordsAtEveryWidth) {
  const std::string text = TooSmallNoticeText(100, 9, "Ctrl-\\");
  const std::vector<std::string> words = WordsOf(BreakIntoLines(text, 1000));
  const std::size_t longest =
      std::ranges::max(words, {}, [](const std::string& word) { return word.size(); }).size();
  ASSERT_EQ(longest, std::string("characters").size());
  for (int width = static_cast<int>(longest); width <= 80; ++width) {
    SCOPED_TRACE(width);
    const std::vector<std::string> lines = BreakIntoLines(text, width);
    EXPECT_EQ(WordsOf(lines), words);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].size(), static_cast<std::size_t>(width)) << lines[i];
      EXPECT_NE(lines[i].front(), ' ');
      EXPECT_NE(lines[i].back(), ' ');
      const bool paragraphEnds = lines[i].back() == '.';
      if (i + 1 < lines.size() && !paragraphEnds) {
        const std::string next = WordsOf({lines[i + 1]}).front();
        EXPECT_GT(lines[i].size() + 1 + next.size(), static_cast<std::size_t>(width))
            << "\"" << next << "\" would have fitted after \"" << lines[i] << "\"";
      }
    }
  }
}

TEST(TooSmallNoticeTest, CutsOnlyAWordWiderThanTheWindow) {
  EXPECT_EQ(BreakIntoLines("a characters b", 4),
            (std::vector<std::string>{"a", "char", "acte", "rs b"}));
  EXPECT_EQ(BreakIntoLines("ab\n\ncd", 5), (std::vector<std::string>{"ab", "", "cd"}));
  EXPECT_TRUE(BreakIntoLines("ab", 0).empty());
}

}  // namespace
}  // namespace kor
