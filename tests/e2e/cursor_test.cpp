// Where the terminal's cursor stands while the program waits. Screen readers and braille
// displays follow it whether it is shown or not, so it is on the highlighted bar or pull-down
// entry, on the help's current cross-reference and on the index's current topic, and a clock
// tick brings it back there.
#include <cctype>
#include <string>
#include <utility>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

constexpr Keystroke kF1{static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))};
// The help window's current cross-reference and the index's current topic: yellow on blue.
constexpr int kCurrentRefAttr = 0x1E;

// The row of item `index` (from 0) in an open pull-down, and its first inner column.
int ItemRow(const PullDown& pullDown, int index) {
  return pullDown.area.row1 + 1 + index;
}
int ItemCol(const PullDown& pullDown) {
  return pullDown.area.col1 + 1;
}

// The clock on row 2 shows another time than `shown`.
ScreenFact ClockMovedFrom(std::string shown) {
  return [shown = std::move(shown)](const Emulator& screen) -> std::string {
    if (screen.RowText(2, 70) != shown) return {};
    return "the clock still shows " + shown;
  };
}

// The text from the cursor on, in the colour of the current cross-reference.
ScreenFact CurrentAtTheCursor(std::string text) {
  return [text = std::move(text)](const Emulator& screen) -> std::string {
    const TermCursor cursor = screen.Cursor();
    const Area first{cursor.col, cursor.row, cursor.col, cursor.row};
    return Problems(screen,
                    {TextAt(cursor.col, cursor.row, text), CellsInAttr(first, kCurrentRefAttr)});
  };
}

using CursorTest = MenuTest;

TEST_F(CursorTest, IsOnTheHighlightedBarEntry) {
  ASSERT_TRUE(StartAtTheBar());
  EXPECT_TRUE(ScreenShows({CursorAt(FilePullDown().barCol, 2), CursorVisibleIs(false)}));
  for (const PullDown* next : {&KorUtilsPullDown(), &MailPullDown()}) {
    ASSERT_TRUE(Press(kRight));
    EXPECT_TRUE(ScreenShows({BarOnlyShows(*next), CursorAt(next->barCol, 2)})) << next->name;
  }
}

TEST_F(CursorTest, IsOnTheHighlightedPullDownEntryAndComesBackAfterATick) {
  ASSERT_TRUE(StartAtTheBar());
  const PullDown& file = FilePullDown();
  ASSERT_TRUE(OpenFromTheBar(file));
  EXPECT_TRUE(ScreenShows({CursorAt(ItemCol(file), ItemRow(file, 0)), CursorVisibleIs(false)}));
  ASSERT_TRUE(MoveDown(file, 2));
  EXPECT_TRUE(ScreenShows({CursorAt(ItemCol(file), ItemRow(file, 2))}));
  const std::string clock = term_.Screen().RowText(2, 70);
  EXPECT_TRUE(ScreenShows({ClockMovedFrom(clock), CursorAt(ItemCol(file), ItemRow(file, 2))}));
}

// The cursor is placed with the terminal's own moves, whatever they are.
class CursorTermTest : public CursorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CursorTermTest, FollowsThePullDownHighlight) {
  ProgramOptions options = Options();
  options.env["TERM"] = GetParam();
  ASSERT_TRUE(term_.Start(options));
  const PullDown& mail = MailPullDown();
  ASSERT_TRUE(ScreenShows({TextAt(mail.barCol, 2, mail.barLabel)}));
  ASSERT_TRUE(Press(Char(mail.barHotLetter)));
  for (int item = 0; item < static_cast<int>(mail.items.size()); ++item) {
    if (item > 0) {
      ASSERT_TRUE(Press(kDown));
    }
    const std::string label = mail.items[static_cast<std::size_t>(item)].label;
    EXPECT_TRUE(ScreenShows({RowIs(kHelpRow, mail.items[static_cast<std::size_t>(item)].help),
                             TextAt(ItemCol(mail) + 1, ItemRow(mail, item), label),
                             CursorAt(ItemCol(mail), ItemRow(mail, item))}))
        << label;
  }
}

INSTANTIATE_TEST_SUITE_P(Terminals, CursorTermTest,
                         ::testing::Values("xterm-256color", "screen", "tmux-256color", "linux",
                                           "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           std::string name = param.param;
                           std::erase_if(name, [](char c) { return !std::isalnum(c); });
                           return name;
                         });

TEST_F(CursorTest, IsOnTheHelpsCurrentCrossReferenceAndTheIndexsCurrentTopic) {
  ASSERT_TRUE(OpenSetup(Options()));
  ASSERT_TRUE(Press(kF1));
  ASSERT_TRUE(ScreenShows({TextAt(33, 7, " Screen saver ")}));
  EXPECT_TRUE(ScreenShows({CurrentAtTheCursor("Time picture"), CursorVisibleIs(false)}));
  ASSERT_TRUE(Press(kRight));
  EXPECT_TRUE(ScreenShows({CurrentAtTheCursor("all topics")}));
  ASSERT_TRUE(Press(kF1));
  ASSERT_TRUE(ScreenShows({TextAt(36, 7, " Topics ")}));
  EXPECT_TRUE(ScreenShows({CurrentAtTheCursor(" Screen saver"), CursorAt(11, 8)}));
  ASSERT_TRUE(Press(kDown));
  EXPECT_TRUE(ScreenShows({CurrentAtTheCursor(" Time picture"), CursorAt(11, 9)}));
}

}  // namespace
}  // namespace kor::e2e
