// What the program writes to the terminal when the highlight moves: the two entries and the
// help line, never the whole screen; and nothing at all while it waits.
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

// A redraw of one entry and the help line is a few hundred bytes at most; a repaint of the
// screen takes thousands.
constexpr std::uint64_t kMostBytesForAMove = 400;
// No output for this long counts as quiet: the program has written all a key brought.
constexpr std::chrono::milliseconds kQuiet{200};

class MenuOutputTest : public MenuTest {
 protected:
  // The bytes written for one key, from the key until the screen shows `after` and the output
  // has gone quiet.
  std::uint64_t BytesFor(const Keystroke& key, const ScreenFact& after, const char* what) {
    EXPECT_TRUE(OutputSettles(kQuiet)) << "the output never went quiet before " << what;
    const std::uint64_t before = term_.OutputBytes();
    EXPECT_TRUE(Press(key));
    EXPECT_TRUE(ScreenShows({after})) << what;
    EXPECT_TRUE(OutputSettles(kQuiet)) << "the output never went quiet after " << what;
    const std::uint64_t bytes = term_.OutputBytes() - before;
    std::cout << what << ": " << bytes << " bytes\n";
    return bytes;
  }
};

TEST_F(MenuOutputTest, DownInAPullDownRedrawsTwoItemsAndTheHelpLine) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
  const std::uint64_t bytes =
      BytesFor(kDown, MenuShows(FilePullDown(), 1), "Down from Setup to About");
  RecordProperty("DownBytes", std::to_string(bytes));
  EXPECT_LT(bytes, kMostBytesForAMove);
}

TEST_F(MenuOutputTest, RightOnTheBarRedrawsTwoEntriesAndTheHelpLine) {
  ASSERT_TRUE(StartAtTheBar());
  const std::uint64_t bytes =
      BytesFor(kRight, BarOnlyShows(KorUtilsPullDown()), "Right from File to KorUtils");
  RecordProperty("RightBytes", std::to_string(bytes));
  EXPECT_LT(bytes, kMostBytesForAMove);
}

// The clock is rewritten on every pass of the wait; with a picture that never changes (no
// time letters in it) not one byte may reach the terminal.
TEST_F(MenuOutputTest, WritesNothingWhileWaitingForAKey) {
  std::array<char, 374> record{};
  const std::string picture = "--:--";
  record[4] = static_cast<char>(picture.size());
  std::copy(picture.begin(), picture.end(), record.begin() + 5);
  std::ofstream(dir_.Path() / "kortools.cfg", std::ios::binary).write(record.data(), 374);
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(MailPullDown()));
  ASSERT_TRUE(OutputSettles(kQuiet));
  const std::uint64_t before = term_.OutputBytes();
  term_.PumpFor(std::chrono::milliseconds(500));
  EXPECT_EQ(term_.OutputBytes() - before, 0u)
      << "written while idle: " << term_.Transcript().substr(before);
}

}  // namespace
}  // namespace kor::e2e
