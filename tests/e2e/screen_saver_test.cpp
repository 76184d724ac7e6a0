// The screen saver in real time: with one idle minute in kortools.cfg the screen goes black
// with the wandering name, and the first key brings the screen back without acting.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/harness/screen_picture.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/support/settings_record.h"

namespace kor::e2e {
namespace {

using std::chrono::steady_clock;

constexpr std::string_view kName = "KorTools v1.00";

// One idle minute, the clock's usual picture, no switches.
std::string OneMinuteRecord() {
  test::CfgRecord record;
  record.SetMinutes(1);
  record.Store(test::CfgRecord::kTimePicture, "Hh:mm:sste");
  return record.Bytes();
}

// Black everywhere but the three lines of the wandering text: the name, "Screen Saver" under
// it and "Time: " with the time under that, their left end in columns 1 to 65, rows 1 to 20.
std::string BlankProblem(const Emulator& screen) {
  for (int row = 1; row <= 20; ++row) {
    const std::size_t at = screen.RowText(row).find(kName);
    if (at == std::string::npos) continue;
    const int col = static_cast<int>(at) + 1;
    if (col > 65) return "the name starts right of column 65";
    if (screen.RowText(row + 1, col, col + 11) != "Screen Saver") return "no \"Screen Saver\"";
    if (screen.RowText(row + 2, col, col + 5) != "Time: ") return "no \"Time: \" line";
    for (int r = 1; r <= kTermRows; ++r) {
      for (int c = 1; c <= kTermCols; ++c) {
        const bool text = r >= row && r <= row + 2 && c >= col && c < col + 14;
        const TermCell cell = screen.CellAt(c, r);
        if (!HasBackground(cell, 0)) return "a cell off black at column " + std::to_string(c);
        if (!text && cell.ch != U' ') return "a character outside the wandering text";
      }
    }
    return {};
  }
  return "the name is not on the screen";
}

class ScreenSaverTest : public MenuTest {};

TEST_F(ScreenSaverTest, BlanksAfterTheIdleMinuteAndTheFirstKeyOnlyWakes) {
  ASSERT_TRUE(dir_.WriteFile("kortools.cfg", OneMinuteRecord()));
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(MoveDown(KorUtilsPullDown(), 2));
  const auto lastKey = steady_clock::now();
  ASSERT_TRUE(OutputSettles(std::chrono::milliseconds(300)));
  const ScreenPicture menu = TakePicture(term_.Screen());

  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) { return BlankProblem(screen).empty(); },
                            std::chrono::minutes(1) + 3 * kPatience))
      << BlankProblem(term_.Screen());
  EXPECT_GT(steady_clock::now() - lastKey, std::chrono::minutes(1))
      << "blank before the idle minute had passed";

  // Down would move the highlight, were it acted on; Up afterwards shows that it was not.
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({PictureIs(menu)})) << "the screen is not back as it was";
  ASSERT_TRUE(Press(kUp));
  EXPECT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
}

// Where the name stands, if anywhere.
struct NamePlace {
  int col = 0;
  int row = 0;
  bool operator==(const NamePlace&) const = default;
};

std::optional<NamePlace> FindName(const Emulator& screen) {
  for (int row = 1; row <= kTermRows; ++row) {
    const std::size_t at = screen.RowText(row).find(kName);
    if (at != std::string::npos) return NamePlace{static_cast<int>(at) + 1, row};
  }
  return std::nullopt;
}

bool AllBlank(const Emulator& screen) {
  for (int row = 1; row <= kTermRows; ++row) {
    if (!TrimmedRow(screen, row).empty()) return false;
  }
  return true;
}

// The blank screen comes with the name already on it, and the name moves every ten seconds,
// as read off the screen while it happens. A move to the very place it left cannot be seen, so
// a gap of two moves counts as two.
TEST_F(ScreenSaverTest, TheNameComesWithTheBlankAndMovesEveryTenSeconds) {
  ASSERT_TRUE(dir_.WriteFile("kortools.cfg", OneMinuteRecord()));
  ASSERT_TRUE(StartAtTheBar());
  constexpr int kMoves = 3;
  int blankWithoutName = 0;
  std::vector<steady_clock::time_point> moves;
  std::optional<NamePlace> last;
  const auto watch = [&](const Emulator& screen) {
    if (!BlankProblem(screen).empty()) {
      blankWithoutName += AllBlank(screen) ? 1 : 0;
      return false;
    }
    const std::optional<NamePlace> name = FindName(screen);
    if (name != last) moves.push_back(steady_clock::now());
    last = name;
    return moves.size() > kMoves;
  };
  ASSERT_TRUE(term_.WaitFor(
      watch, std::chrono::minutes(1) + (kMoves + 1) * std::chrono::seconds(10) + 3 * kPatience))
      << moves.size() << " places of the name seen";
  EXPECT_EQ(blankWithoutName, 0) << "the black screen showed without the name";
  constexpr auto kMove = std::chrono::milliseconds(10'000);
  constexpr auto kJitter = std::chrono::milliseconds(400);
  std::string gaps;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(moves[i] - moves[i - 1]);
    gaps += (gaps.empty() ? "" : " ") + std::to_string(gap.count());
    const auto steps = std::max<std::int64_t>(1, (gap + kMove / 2) / kMove);
    EXPECT_LE(std::chrono::abs(gap - steps * kMove), kJitter)
        << "move " << i << " came " << gap.count() << " ms after the one before";
  }
  RecordProperty("MoveGapsMs", gaps);
}

}  // namespace
}  // namespace kor::e2e
