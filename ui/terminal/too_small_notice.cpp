#include "ui/terminal/too_small_notice.h"

#include <algorithm>

#include "ui/screen/screen.h"

namespace kor {
namespace {

constexpr char kNoBreakSpace = '\xA0';

std::string Size(int cols, int rows) {
  return std::to_string(cols) + kNoBreakSpace + 'x' + kNoBreakSpace + std::to_string(rows);
}

std::vector<std::string> Words(std::string_view paragraph) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start < paragraph.size()) {
    const std::size_t end = std::min(paragraph.find(' ', start), paragraph.size());
    if (end > start) words.emplace_back(paragraph.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

void BreakParagraph(std::string_view paragraph, std::size_t width,
                    std::vector<std::string>& lines) {
  const std::size_t before = lines.size();
  std::string line;
  for (std::string word : Words(paragraph)) {
    std::replace(word.begin(), word.end(), kNoBreakSpace, ' ');
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    while (line.size() > width) {
      lines.push_back(line.substr(0, width));
      line.erase(0, width);
    }
  }
  if (!line.empty() || lines.size() == before) lines.push_back(line);
}

}  // namespace

std::string TooSmallNoticeText(int cols, int rows, std::string_view leave) {
  std::string text = "KorTools needs a window of at least " + Size(kScreenCols, kScreenRows) +
                     " characters (now " + Size(cols, rows) + ").\nEnlarge the window, or press ";
  text += leave;
  text += " to quit.";
  return text;
}

std::vector<std::string> BreakIntoLines(std::string_view text, int width) {
  std::vector<std::string> lines;
  if (width < 1) return lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    BreakParagraph(text.substr(start, end - start), static_cast<std::size_t>(width), lines);
    if (end == text.size()) return lines;
    start = end + 1;
  }
}

}  // namespace kor
