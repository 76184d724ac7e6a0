// The README's picture of the main screen is what the program shows: the same screen, the
// clock's columns aside.
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

constexpr int kClockRow = 2;

// The 25 lines of the indented block under the heading, without their indent.
std::vector<std::string> ReadmePicture() {
  std::ifstream readme(KORTOOLS_README);
  std::vector<std::string> picture;
  bool underHeading = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("## ")) {
      if (!picture.empty()) break;
      underHeading = line == "## The screen and the keys";
    } else if (underHeading && line.starts_with("    ")) {
      picture.push_back(line.substr(4));
    } else if (underHeading && !picture.empty()) {
      if (!line.empty()) break;
      picture.push_back("");  // a blank row inside the block
    }
  }
  while (!picture.empty() && picture.back().empty()) picture.pop_back();
  return picture;
}

// A UTF-8 line filled with blanks to the screen's width.
std::string Padded(std::string line) {
  int columns = 0;
  for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return line.append(static_cast<std::size_t>(std::max(0, kTermCols - columns)), ' ');
}

TEST_F(MenuTest, TheReadmeShowsTheMainScreenAsItIs) {
  const std::vector<std::string> picture = ReadmePicture();
  ASSERT_EQ(picture.size(), static_cast<std::size_t>(kTermRows)) << "rows in the README";
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  std::vector<ScreenFact> facts;
  for (int row = 1; row <= kTermRows; ++row) {
    const std::string& line = picture[static_cast<std::size_t>(row - 1)];
    facts.push_back(TextAt(1, row, row == kClockRow ? line.substr(0, kBarEnd) : Padded(line)));
  }
  EXPECT_TRUE(ScreenShows(facts));
}

}  // namespace
}  // namespace kor::e2e
