#include "app/full_screen.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/menu/menu.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

constexpr Key kAltQ = AltLetterKey('q');
constexpr Key kAltS = AltLetterKey('s');
constexpr Key kAltX = AltLetterKey('x');

class FullScreenTest : public test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    test::FillPattern();
    CursorMove(1, 2);
    console.assign(ScreenCells().begin(), ScreenCells().end());
  }
  void TearDown() override { EXPECT_EQ(backend.StarvedReads(), 0); }

  // Runs the phase on a script of keys; every key must be used.
  void Run(std::initializer_list<Key> keys) {
    backend.PushKeys(keys);
    ASSERT_TRUE(RunFullScreen());
    EXPECT_EQ(backend.PendingKeys(), 0u) << "the phase ended early";
  }

  // A cell of the screen as the backend last showed it, at the last key read.
  Cell Shown(int col, int row) const {
    return backend.LastFrame()[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)];
  }
  std::string ShownText(int row, int x1, int x2) const {
    std::string text;
    for (int col = x1; col <= x2; ++col) text += static_cast<char>(Shown(col, row).ch);
    return text;
  }

  std::vector<Cell> console;
};

TEST_F(FullScreenTest, EveryWayOutGivesTheConsoleBackAsItWas) {
  const std::vector<std::vector<Key>> waysOut = {
      {kKeyEsc},
      {kAltQ},
      {kAltX},
      {kKeyDown, kAltX},
      {kKeyDown, kAltQ},
      {'f', 'e'},
      {kKeyEnter, kKeyUp, kKeyEnter},
      {kKeyDown, kKeyEsc, kKeyEsc},
  };
  for (const std::vector<Key>& keys : waysOut) {
    SetUp();
    for (Key key : keys) backend.PushKeys({key});
    ASSERT_TRUE(RunFullScreen());
    EXPECT_EQ(backend.PendingKeys(), 0u) << "the phase ended early: " << keys.size() << " keys";
    EXPECT_TRUE(std::equal(console.begin(), console.end(), ScreenCells().begin()));
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_FALSE(backend.FullScreen());
    EXPECT_EQ(CurrentWindow(), nullptr) << "the background window is gone";
  }
}

// Until the menu reads its first key, the bar's ways out pass a too-small notice; from then on
// none does.
TEST_F(FullScreenTest, TheBarsWaysOutPassTheTooSmallNoticeOnlyBeforeTheFirstKey) {
  using Call = test::MemoryBackend::NoticeCall;
  const std::vector<Key> quitKeys = {kKeyEsc, AltLetterKey('Q'), AltLetterKey('X')};
  Run({kKeyRight, kKeyLeft, kKeyEsc});
  EXPECT_EQ(backend.NoticeCalls(), (std::vector<Call>{{quitKeys, "Esc", 0}, {{}, "", 1}}));
  SetUp();
  Run({kAltX});
  EXPECT_EQ(
      backend.NoticeCalls(),
      (std::vector<Call>{{quitKeys, "Esc", 0}, {{}, "", 1}, {quitKeys, "Esc", 3}, {{}, "", 4}}))
      << "each run starts afresh";
  SetUp();
  Run({CtrlKey('L'), kKeyEsc});
  EXPECT_EQ(backend.NoticeCalls().back(), (Call{{}, "", 6})) << "Ctrl-L is no key of the menu's";
}

TEST_F(FullScreenTest, BackgroundShowsTheTitleUnderTheMenu) {
  // 'k' opens the KorUtils pull-down, Esc closes it; the frame is the one of the last read.
  Run({'k', kKeyEsc, kKeyEsc});
  EXPECT_EQ(Shown(1, 1), (Cell{0xCD, 0x0F}));
  EXPECT_EQ(Shown(80, 24), (Cell{0xCD, 0x0F}));
  EXPECT_EQ(Shown(40, 3), (Cell{0xCD, 0x0F}));
  EXPECT_EQ(Shown(9, 3), (Cell{0xCD, 0x0F})) << "the pull-down's corner is gone again";
  EXPECT_EQ(ShownText(11, 34, 47), "KorTools v1.00");
  EXPECT_EQ(Shown(34, 11).attr, 0x17);
  EXPECT_EQ(ShownText(12, 27, 55), "Korvan v1.10g1 Utilities Menu");
  EXPECT_EQ(Shown(60, 20), (Cell{' ', 0x10}));
  EXPECT_EQ(Shown(2, 2).attr, 0x0B) << "File is no longer highlighted";
  EXPECT_EQ(Shown(9, 2).attr, 0x70) << "KorUtils is";
}

TEST_F(FullScreenTest, ChoosingAnEntryReturnsToTheSameOpenPanel) {
  // Alt-S and an entry without an action yet both come back to the menu as it was.
  Run({'m', kKeyDown, kKeyDown, kKeyEnter, kAltS, kAltQ});
  EXPECT_EQ(ShownText(6, 21, 36), " KorNet -export ");
  EXPECT_EQ(Shown(22, 6).attr, 0x70) << "the third entry is still highlighted";
  EXPECT_EQ(Shown(22, 5).attr, 0x0B);
}

}  // namespace
}  // namespace kor
