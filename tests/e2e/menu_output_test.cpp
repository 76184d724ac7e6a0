// What the program writes to the terminal when the highlight moves: the two entries and the
// help line, never the whole screen; and nothing at all while it waits.
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>

#include "tests/e2e/menu_fixture.h"
#include "tests/support/settings_record.h"

namespace kor::e2e {
namespace {

// A redraw of one entry and the help line is a few hundred bytes at most; a repaint of the
// screen takes thousands.
constexpr std::uint64_t kMostBytesForAMove = 400;
// With only the colours that change sent, and no reset after each update, a move in a
// pull-down fits in this, and the clock's tick in a tenth of a kilobyte each 10 s at most.
constexpr std::uint64_t kMostBytesForAMoveInAPullDown = 120;
constexpr std::uint64_t kMostBytesForATick = 25;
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

  // A clock picture without time letters never changes, so the clock writes nothing.
  void StillClock() {
    test::CfgRecord record;
    record.Store(test::CfgRecord::kTimePicture, "--:--");
    ASSERT_TRUE(dir_.WriteFile("kortools.cfg", record.Bytes()));
  }

  // Waits for the clock on row 2 to show another time.
  bool NextTick() {
    const std::string shown = term_.Screen().RowText(2, 70);
    return term_.WaitFor([&](const Emulator& screen) { return screen.RowText(2, 70) != shown; });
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
  StillClock();
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(MailPullDown()));
  ASSERT_TRUE(OutputSettles(kQuiet));
  const std::uint64_t before = term_.OutputBytes();
  term_.PumpFor(std::chrono::milliseconds(500));
  EXPECT_EQ(term_.OutputBytes() - before, 0u)
      << "written while idle: " << term_.Transcript().substr(before);
}

// The still clock keeps every byte to the highlight's move. Longer help lines cost their
// text; what the moves never cost is a reset of the attributes.
TEST_F(MenuOutputTest, AMoveInAPullDownSendsOnlyTheColoursThatChange) {
  StillClock();
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
  ASSERT_TRUE(OutputSettles(kQuiet));
  const std::size_t painted = term_.Transcript().size();
  EXPECT_LE(BytesFor(kDown, MenuShows(FilePullDown(), 1), "Down to About"),
            kMostBytesForAMoveInAPullDown);
  BytesFor(kDown, MenuShows(FilePullDown(), 2), "Down to Shell");
  BytesFor(kUp, MenuShows(FilePullDown(), 1), "Up to About");
  const std::string moves = term_.Transcript().substr(painted);
  EXPECT_EQ(moves.find("\x1b[m"), std::string::npos) << "attributes reset: " << moves;
}

// The pen stays the clock's from one second to the next: a tick is a move, the digits and the
// way back to the cursor, which is on the bar's entry or down in the pull-down.
TEST_F(MenuOutputTest, EachClockTickSendsOnlyTheNewDigits) {
  ASSERT_TRUE(StartAtTheBar());
  for (const bool pullDownOpen : {false, true}) {
    if (pullDownOpen) {
      ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
    }
    ASSERT_TRUE(NextTick());
    const std::uint64_t before = term_.OutputBytes();
    constexpr int kTicks = 3;
    for (int tick = 0; tick < kTicks; ++tick) ASSERT_TRUE(NextTick()) << term_.Screen().Dump();
    const std::uint64_t bytes = term_.OutputBytes() - before;
    RecordProperty(pullDownOpen ? "TickBytesInAPullDown" : "TickBytes", std::to_string(bytes));
    const std::string ticks = term_.Transcript().substr(before);
    EXPECT_LE(bytes, kTicks * kMostBytesForATick)
        << "written for " << kTicks << " ticks: " << ticks;
    EXPECT_FALSE(std::regex_search(ticks, std::regex("\x1b\\[[0-9;]*m")))
        << "colours or attributes sent again: " << ticks;
  }
}

}  // namespace
}  // namespace kor::e2e
