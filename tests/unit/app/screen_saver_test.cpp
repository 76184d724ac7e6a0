#include "app/screen_saver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/settings.h"
#include "app/time_picture.h"
#include "sys/clock.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kDelay3Ms = 180'000;

// Hours above 23 are allowed and run into the next day: At(25, 0, 0) is 90,000,000 ms, 01:00 on
// the second day. The multiplication by 1000 is done in 64 bits.
constexpr std::int64_t At(int hour, int minute, int second, int ms = 0) {
  return ((hour * 60 + minute) * 60 + second) * std::int64_t{1000} + ms;
}

// Splits a time into hour, minute, second and hundredth, dropping whole days first: At(23, 58, 59,
// 730) becomes 23, 58, 59, 73. The time must not be negative, as % would then give negative
// fields.
ClockReading Reading(std::int64_t ms) {
  const auto of = [ms](std::int64_t unit, std::int64_t range) {
    return static_cast<int>(ms % kDayMs / unit % range);
  };
  return {of(3'600'000, 24), of(60'000, 60), of(1000, 60), of(10, 100)};
}

std::int32_t SecondsOfDay(std::int64_t ms) {
  return static_cast<std::int32_t>(ms % kDayMs / 1000);
}

// Time passes only while the program waits: a wait lasts its timeout, or less when a scripted
// key or stop comes first. Every timed wait must end just after the clock's next whole second;
// only while mayEndSooner says so may it end before.
class ClockedBackend : public test::MemoryBackend {
 public:
  std::int64_t now = 0;  // milliseconds since the first midnight
  // Called at the start of each timed wait, so it sees the screen each pass left.
  std::function<void()> onWait;
  std::function<void()> onPresent;  // after each frame is taken
  std::function<bool()> mayEndSooner;
  int timedWaits = 0;

  void Present(const ScreenFrame& frame) override {
    MemoryBackend::Present(frame);
    if (onPresent) onPresent();
  }

  void KeyAt(std::int64_t at, Key key) { events_.emplace(at, BackendInput{key}); }
  void MouseAt(std::int64_t at, const MouseEvent& event) {
    events_.emplace(at, BackendInput{event});
  }
  // A wait ends at that moment without a key, as a signal would end it.
  void StopAt(std::int64_t at) { events_.emplace(at, std::nullopt); }

  bool WaitKey(int timeoutMs) override {
    ReleaseDue();
    if (PendingKeys() > 0 || stuck_) return true;
    if (timeoutMs == 0) return Spinning();
    if (events_.empty() || timeoutMs < 0) return true;  // a read with nothing left fails the test
    spins_ = 0;
    ++timedWaits;
    const std::int64_t nextSecond = (now / 1000 + 1) * 1000;
    if (!mayEndSooner || !mayEndSooner()) {
      EXPECT_GT(now + timeoutMs, nextSecond) << "wait at " << now;
    }
    EXPECT_LE(now + timeoutMs, nextSecond + 20) << "wait at " << now;
    if (onWait) onWait();
    now = std::min(now + timeoutMs, events_.begin()->first);
    ReleaseDue();
    return PendingKeys() > 0;
  }

 private:
  void ReleaseDue() {
    while (!events_.empty() && events_.begin()->first <= now) {
      if (const auto& input = events_.begin()->second) {
        if (const Key* key = std::get_if<Key>(&*input)) {
          PushKeys({*key});
        } else {
          PushMouse({std::get<MouseEvent>(*input)});
        }
      }
      events_.erase(events_.begin());
    }
  }
  // Looking for keys again and again without ever waiting would never end.
  bool Spinning() {
    if (++spins_ < 1000) return false;
    ADD_FAILURE() << "looks for keys without waiting";
    stuck_ = true;
    return true;
  }

  std::multimap<std::int64_t, std::optional<BackendInput>> events_;
  int spins_ = 0;
  bool stuck_ = false;
};

struct Placed {
  int col = 0, row = 0;
};

class SaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings = DefaultSettings();
    test::StartComponents(backend);
    SaverInit();
    wallShift = 0;
    ClockSetSources([this] { return Reading(WallNow()); }, [this] { return backend.now; },
                    [this](int ms) { backend.now += ms; });
    test::FillPattern();
    WindowDefaults().shadow = true;
    ASSERT_TRUE(WindowMake(saverWindow, {.area = {1, 1, kScreenCols, kScreenRows},
                                         .framed = false,
                                         .windowAttr = 0x00,
                                         .frameAttr = 0x00,
                                         .headerAttr = 0x00,
                                         .header = ""}));
    SaverUseWindow(saverWindow.get());
    // The moving text may be due to move between two seconds.
    backend.mayEndSooner = [this] { return Blanked() && FindName(); };
  }
  void TearDown() override {
    EXPECT_EQ(backend.StarvedReads(), 0);
    EXPECT_EQ(backend.PendingKeys(), 0u);
    ClockSetSources(nullptr, nullptr, nullptr);
    SaverInit();
    settings = savedSettings;
  }

  Key ReadFrom(std::int64_t start) {
    backend.now = start;
    return SaverReadKey();
  }

  bool Blanked() const { return WindowIsShown(saverWindow.get()); }
  // The wall clock runs with the monotonic one but may be stepped by a test.
  std::int64_t WallNow() const { return backend.now + wallShift; }

  static bool AllBlack() {
    return std::ranges::all_of(ScreenCells(), [](Cell c) { return c == Cell{' ', 0x00}; });
  }
  // Attribute 0x00 is black on black, so any other value counts as lit, even under a blank
  // character.
  static int LitCells() {
    return static_cast<int>(std::ranges::count_if(ScreenCells(), [](Cell c) { return c.attr; }));
  }
  static std::optional<Placed> FindName() {
    for (int row = 1; row <= kScreenRows; ++row) {
      const std::size_t at = test::RowText(row).find("KorTools v1.00");
      if (at != std::string::npos) return Placed{static_cast<int>(at) + 1, row};
    }
    return std::nullopt;
  }
  static std::string Text(int col, int row, int length) {
    return test::RowText(row, col, col + length - 1);
  }
  static bool AttrsAre(int col, int row, int length, Attr attr) {
    for (int c = col; c < col + length; ++c) {
      if (test::AttrAt(c, row) != attr) return false;
    }
    return true;
  }

  // The moving text as the blank screen must show it at the backend's time: the three lines,
  // and nothing else lit.
  void ExpectMovingText(const Placed& at) const {
    // At the far corner, column 65 and row 20, the text of 14 by 3 cells ends in column 78 and row
    // 22, so it stays clear of the mark some tests put at 80,25.
    EXPECT_GE(at.col, 1);
    EXPECT_LE(at.col, 65);
    EXPECT_GE(at.row, 1);
    EXPECT_LE(at.row, 20);
    EXPECT_EQ(Text(at.col, at.row + 1, 12), "Screen Saver");
    EXPECT_EQ(Text(at.col, at.row + 2, 14),
              "Time: " + FormatTime("hh:mm:ss", SecondsOfDay(WallNow())));
    EXPECT_TRUE(AttrsAre(at.col, at.row, 14, MapAttr(0x0B)));
    EXPECT_TRUE(AttrsAre(at.col, at.row + 1, 12, MapAttr(0x0B)));
    EXPECT_TRUE(AttrsAre(at.col, at.row + 2, 6, MapAttr(0x0B)));
    EXPECT_TRUE(AttrsAre(at.col + 6, at.row + 2, 8, MapAttr(0x0A)));
    // The attribute is counted, not the character, so the spaces inside the three lines belong to
    // the 40 cells.
    EXPECT_EQ(LitCells(), 14 + 12 + 14);
    EXPECT_EQ(CursorGetShape(), CursorShape::Hidden);
  }

  void ExpectClock(const std::string& picture) const {
    const std::string shown = FormatTime(picture, SecondsOfDay(WallNow()));
    EXPECT_EQ(Text(70, 2, static_cast<int>(shown.size())), shown) << "at " << backend.now;
    EXPECT_TRUE(AttrsAre(70, 2, static_cast<int>(shown.size()), MapAttr(0x0A)));
  }

  ClockedBackend backend;
  std::int64_t wallShift = 0;
  std::unique_ptr<FramedWindow> saverWindow;
  const ToolsSettings savedSettings = settings;
};

TEST_F(SaverTest, ClockShowsEverySecondInThePictureOfTheMoment) {
  const std::int64_t start = At(22, 32, 23);
  std::vector<Cell> before(ScreenCells().begin(), ScreenCells().end());
  std::vector<std::int32_t> seconds;
  backend.onWait = [&] {
    // Taken before this pass is recorded: the picture is swapped during the third wait, so the
    // fourth pass is the first to show hh:mm. The saver has to read the setting anew while it
    // runs.
    const bool changed = seconds.size() >= 3;
    ExpectClock(changed ? "hh:mm" : "Hh:mm:sste");
    seconds.push_back(SecondsOfDay(backend.now));
    if (seconds.size() == 3) SetCountedText(settings.timePicture, "hh:mm");
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int col = 1; col <= kScreenCols; ++col) {
        const bool clockCell = row == 2 && col >= 70 && col <= 79;
        const Cell was = before[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
        if (!clockCell) {
          ASSERT_EQ(ScreenCellAt(col, row), was) << col << ',' << row;
        }
      }
    }
  };
  backend.KeyAt(start + 7000, 'x');
  EXPECT_EQ(ReadFrom(start), 'x');
  EXPECT_EQ(backend.now, start + 7000) << "the key is returned as it comes";
  // From 22:32:23 a pass comes just after each whole second, and the key at 7000 ms ends the
  // seventh wait: seconds 23 to 29.
  ASSERT_EQ(seconds.size(), 7u);
  for (std::size_t i = 0; i < seconds.size(); ++i) {
    EXPECT_EQ(seconds[i], SecondsOfDay(start) + static_cast<std::int32_t>(i));
  }
}

// The picture gives 12 characters but columns 70 to 80 hold 11, so the last h falls away.
TEST_F(SaverTest, LongPictureIsCutAtTheScreenEdge) {
  SetCountedText(settings.timePicture, "hh:mm:ss  hh");
  backend.KeyAt(At(9, 5, 8), 'x');
  EXPECT_EQ(ReadFrom(At(9, 5, 7)), 'x');
  EXPECT_EQ(Text(70, 2, 11), "09:05:07  h");
}

TEST_F(SaverTest, KeyAlreadyWaitingIsReturnedWithoutTouchingTheScreen) {
  const std::vector<Cell> before(ScreenCells().begin(), ScreenCells().end());
  backend.PushKeys({kKeyF1});
  EXPECT_EQ(ReadFrom(At(12, 0, 0)), kKeyF1);
  EXPECT_TRUE(std::ranges::equal(ScreenCells(), before));
}

struct NeverCase {
  std::int32_t minutes;
  bool withWindow;
};

TEST_F(SaverTest, NeverBlanksWithoutAUsableDelayOrWindow) {
  // In 32 bits 71583 minutes would be 12704 ms and 35792 a negative count; a day or more is not
  // reached in the two hours.
  const NeverCase cases[] = {{0, true},       {-1, true},   {INT_MIN, true}, {71583, true},
                             {INT_MAX, true}, {1440, true}, {35792, true},   {3, false}};
  for (const NeverCase& c : cases) {
    SCOPED_TRACE(c.minutes);
    SetUp();
    settings.saverMinutes = c.minutes;
    if (!c.withWindow) SaverUseWindow(nullptr);
    int passes = 0;
    backend.onWait = [&] {
      ++passes;
      ASSERT_EQ(CurrentWindow(), nullptr);
      ExpectClock("Hh:mm:sste");
    };
    // Two hours over midnight.
    backend.KeyAt(At(25, 0, 0), 'x');
    EXPECT_EQ(ReadFrom(At(23, 0, 0)), 'x');
    EXPECT_GE(passes, 7200);
  }
}

struct BlankCase {
  const char* name;
  std::int64_t start;
  std::int64_t wallStep = 0;  // the wall clock is stepped by this much during the wait
};

constexpr std::int64_t kHourMs = 3'600'000;

TEST_F(SaverTest, BlanksOnceMoreThanTheDelayHasPassedWithTheTextAtOnce) {
  const BlankCase cases[] = {
      {"morning", At(10, 0, 0)},
      {"over midnight", At(23, 59, 0)},
      {"odd hundredths", At(23, 58, 59, 730)},
      {"blank at midnight", At(23, 57, 0)},
      // The idle time is not the wall clock's: its steps neither blank nor hold back.
      {"wall clock back an hour", At(10, 0, 0), -kHourMs},
      {"wall clock back over midnight", At(24, 0, 20), -kHourMs},
      {"wall clock forward an hour", At(10, 0, 0), kHourMs},
      {"wall clock forward over midnight", At(23, 30, 0), kHourMs},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    std::optional<std::int64_t> blankedAt;
    backend.onWait = [&] {
      if (!Blanked()) {
        ASSERT_FALSE(blankedAt) << "the screen came back without a key";
        EXPECT_LE(backend.now, c.start + kDelay3Ms);
        ExpectClock("Hh:mm:sste");
        if (backend.now >= c.start + 60'000 && wallShift == 0) wallShift = c.wallStep;
        return;
      }
      if (!blankedAt) blankedAt = backend.now;
      const std::optional<Placed> name = FindName();
      ASSERT_TRUE(name) << "the black screen waits without the text";
      ExpectMovingText(*name);
    };
    int blackShown = 0;
    backend.onPresent = [&] { blackShown += Blanked() && AllBlack() ? 1 : 0; };
    backend.StopAt(c.start + kDelay3Ms);
    backend.StopAt(c.start + kDelay3Ms + 10);
    backend.KeyAt(c.start + kDelay3Ms + 5000, 'a');
    backend.KeyAt(c.start + kDelay3Ms + 5000, 'b');
    EXPECT_EQ(ReadFrom(c.start), 'b');
    ASSERT_TRUE(blankedAt);
    EXPECT_EQ(*blankedAt, c.start + kDelay3Ms + 10);
    EXPECT_EQ(blackShown, 0) << "the black screen was shown without the text";
    EXPECT_EQ(wallShift, c.wallStep);
  }
}

// More than ten seconds after the last move, and no later than one wake after that: the passes
// on whole seconds alone would make it eleven.
TEST_F(SaverTest, MovingTextMovesJustAfterEveryTenSeconds) {
  const BlankCase cases[] = {
      {"morning", At(10, 0, 0)},
      {"odd hundredths", At(10, 0, 0, 730)},
      {"over midnight", At(23, 55, 0)},
      {"wall clock back an hour", At(10, 0, 0), -kHourMs},
      {"wall clock back over midnight", At(23, 55, 0), -kHourMs},
      {"wall clock forward an hour", At(10, 0, 0), kHourMs},
  };
  for (const BlankCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // A redraw clears the screen, so a mark left on it tells whether one came.
    std::vector<std::int64_t> draws;
    backend.onWait = [&] {
      if (!FindName()) return;
      ExpectMovingText(*FindName());
      if (ScreenCellAt(80, 25).ch != 'X') {
        draws.push_back(backend.now);
        backend.StopAt(backend.now + 10'000);  // a pass at exactly ten seconds moves nothing
      }
      ScreenWrite(80, 25, "X", 0x00);
      // Halfway through the blank minutes, which for the late start is just past midnight.
      if (backend.now >= c.start + kDelay3Ms + 150'000) wallShift = c.wallStep;
    };
    const std::int64_t end = c.start + kDelay3Ms + 300'000;
    backend.KeyAt(end, 'a');
    backend.KeyAt(end, 'b');
    EXPECT_EQ(ReadFrom(c.start), 'b');
    ASSERT_GE(draws.size(), 9u);
    for (std::size_t i = 1; i < draws.size(); ++i) {
      EXPECT_GT(draws[i] - draws[i - 1], 10'000) << "move " << i;
      EXPECT_LE(draws[i] - draws[i - 1], 10'010) << "move " << i;
    }
    if (c.start > At(20, 0, 0)) {
      EXPECT_GT(draws.back(), kDayMs) << "redraws go on after midnight";
    }
  }
}

TEST_F(SaverTest, BlankScreenStaysBlankPastAWholeDay) {
  const std::int64_t start = At(9, 0, 0);
  const std::int64_t blankedBy = start + kDelay3Ms + 1010;
  int looked = 0;
  backend.onWait = [&] {
    if (backend.now < blankedBy || (backend.now > start + 600'000 && backend.now < start + kDayMs))
      return;
    ++looked;
    ASSERT_TRUE(Blanked());
    const std::optional<Placed> name = FindName();
    ASSERT_TRUE(name) << "at " << backend.now;
    ExpectMovingText(*name);
  };
  const std::int64_t end = start + kDayMs + kDelay3Ms + 60'000;
  backend.KeyAt(end, 'a');
  backend.KeyAt(end, 'b');
  EXPECT_EQ(ReadFrom(start), 'b');
  // About 419 passes in the first stretch and 240 in the second, so neither alone gets past 600.
  EXPECT_GT(looked, 600);
}

TEST_F(SaverTest, MovingTextStaysInsideItsArea) {
  Placed least{kScreenCols, kScreenRows};
  Placed most{0, 0};
  int draws = 0;
  backend.onWait = [&] {
    const std::optional<Placed> name = FindName();
    if (!name) return;
    ExpectMovingText(*name);
    if (ScreenCellAt(80, 25).ch != 'X' && ++draws == 1000) {
      backend.KeyAt(backend.now + 1, 'a');
      backend.KeyAt(backend.now + 1, 'b');
    }
    ScreenWrite(80, 25, "X", 0x00);
    least = {std::min(least.col, name->col), std::min(least.row, name->row)};
    most = {std::max(most.col, name->col), std::max(most.row, name->row)};
  };
  // A timed wait with no event scheduled counts as a read with nothing left, so one stop must lie
  // ahead until the 1000th draw adds the keys. At some 11 seconds a draw that is shortly after
  // 13:00.
  backend.StopAt(At(20, 0, 0));
  EXPECT_EQ(ReadFrom(At(10, 0, 0)), 'b');
  EXPECT_EQ(draws, 1000);
  // The limits must be reached as well as kept: 1000 positions are expected to touch all four
  // edges of the 65 by 20 area.
  EXPECT_EQ(least.col, 1);
  EXPECT_EQ(least.row, 1);
  EXPECT_EQ(most.col, 65);
  EXPECT_EQ(most.row, 20);
}

TEST_F(SaverTest, KeyWhileBlackRestoresEverythingAndIsSwallowed) {
  CursorMove(12, 7);
  CursorSetShape(CursorShape::FullBlock);
  TextWindowSet({5, 4, 40, 20});
  TextAttrSet(0x1E);
  const std::int64_t start = At(8, 15, 0);
  std::vector<Cell> lastSeen;
  bool sawBlank = false;
  backend.onWait = [&] {
    // The clock goes on changing until the screen blanks, so the last unblanked screen is the one
    // that must come back, not the one at the start.
    if (Blanked())
      sawBlank = true;
    else
      lastSeen.assign(ScreenCells().begin(), ScreenCells().end());
  };
  backend.KeyAt(start + 200'000, 'a');
  backend.KeyAt(start + 200'000, 'b');
  EXPECT_EQ(ReadFrom(start), 'b');
  EXPECT_TRUE(sawBlank);
  EXPECT_FALSE(Blanked());
  EXPECT_EQ(CurrentWindow(), nullptr);
  EXPECT_TRUE(std::ranges::equal(ScreenCells(), lastSeen)) << "every cell as before the black";
  EXPECT_EQ(CursorSave(), (CursorState{12, 7, CursorShape::FullBlock}));
  EXPECT_EQ(TextWindow(), (Rect{5, 4, 40, 20}));
  EXPECT_EQ(TextAttr(), 0x1E);
}

// With the mouse, a click wakes the screen as a key does, and is not acted on.
TEST_F(SaverTest, AClickWhileBlackOnlyWakes) {
  ASSERT_TRUE(MouseInstall());
  Mouse().chord = true;
  const std::int64_t start = At(8, 15, 0);
  bool sawBlank = false;
  backend.onWait = [&] { sawBlank = sawBlank || Blanked(); };
  backend.MouseAt(start + 200'000, {kMouseButtonLeft, true, 0, 40, 12});
  backend.MouseAt(start + 200'500, {0, false, 0, 40, 12});
  backend.MouseAt(start + 201'000, {kMouseButtonRight, true, 0, 40, 12});
  backend.MouseAt(start + 201'000, {0, false, 0, 40, 12});
  EXPECT_EQ(ReadFrom(start), kMouseRight);
  EXPECT_TRUE(sawBlank);
  EXPECT_FALSE(Blanked());
}

TEST_F(SaverTest, SwallowedKeyStartsTheDelayAfresh) {
  const std::int64_t start = At(14, 0, 0);
  const std::int64_t woken = start + 200'000;
  // Exactly the delay after the waking key: not black yet, so the key is passed on.
  std::vector<std::int64_t> blanks;
  bool wasBlank = false;
  backend.onWait = [&] {
    if (Blanked() && !wasBlank) blanks.push_back(backend.now);
    wasBlank = Blanked();
  };
  backend.StopAt(woken + kDelay3Ms);
  backend.KeyAt(woken, 'a');
  backend.KeyAt(woken + kDelay3Ms, 'b');
  EXPECT_EQ(ReadFrom(start), 'b');
  EXPECT_EQ(blanks.size(), 1u);

  // Past the delay again: black again, and that key is swallowed too.
  SetUp();
  blanks.clear();
  wasBlank = false;
  backend.KeyAt(woken, 'a');
  // Two seconds past the new delay the screen is black again, so 'b' only wakes it and 'c' is
  // returned.
  backend.KeyAt(woken + kDelay3Ms + 2000, 'b');
  backend.KeyAt(woken + kDelay3Ms + 2000, 'c');
  EXPECT_EQ(ReadFrom(start), 'c');
  ASSERT_EQ(blanks.size(), 2u);
  EXPECT_GT(blanks[1], woken + kDelay3Ms);
}

TEST_F(SaverTest, AttributesFollowTheDisplay) {
  ScreenSetDisplay(DisplayKind::Monochrome);
  // If the display mapped these attributes to themselves, the checks below could not tell whether
  // the saver maps them.
  ASSERT_NE(MapAttr(0x0A), 0x0A);
  ASSERT_NE(MapAttr(0x0B), 0x0B);
  std::optional<Placed> name;
  backend.onWait = [&] {
    if (!Blanked()) ExpectClock("Hh:mm:sste");
    if (!name) name = FindName();
    if (name) ExpectMovingText(*name);
  };
  const std::int64_t start = At(16, 0, 0);
  backend.KeyAt(start + 190'000, 'a');
  backend.KeyAt(start + 190'000, 'b');
  EXPECT_EQ(ReadFrom(start), 'b');
  EXPECT_TRUE(name);
}

TEST_F(SaverTest, EveryCallWaitsAtLeastOnce) {
  backend.KeyAt(At(7, 0, 3), 'x');
  EXPECT_EQ(ReadFrom(At(7, 0, 0, 990)), 'x');
  EXPECT_GE(backend.timedWaits, 2);
}

TEST(MillisecondsOfDayTest, CountsHundredthsAsTens) {
  // 99 hundredths count as 990 ms: 86,399 whole seconds and 990 ms give 86,399,990.
  ClockSetSources([] { return ClockReading{23, 59, 59, 99}; }, nullptr, nullptr);
  EXPECT_EQ(MillisecondsOfDay(), 86'399'990);
  ClockSetSources([] { return ClockReading{0, 0, 0, 0}; }, nullptr, nullptr);
  EXPECT_EQ(MillisecondsOfDay(), 0);
  ClockSetSources(nullptr, nullptr, nullptr);
}

}  // namespace
}  // namespace kor
