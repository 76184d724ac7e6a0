// Ctrl-O in the menu: the console as the last utility left it, drawn from what the program
// kept, scrolled with the page and arrow keys; any other key gives the menu back as it was.
#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_picture.h"
#include "tests/e2e/menu_fixture.h"
#include "ui/screen/keys.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kKorEd = 1;  // KORED.EXE in the KorUtils pull-down, hot letter k
constexpr int kRed = 1;
constexpr Keystroke kPgUp{VTERM_KEY_PAGEUP};
constexpr Keystroke kPgDn{VTERM_KEY_PAGEDOWN};
constexpr Keystroke kHome{VTERM_KEY_HOME};
constexpr Keystroke kEnd{VTERM_KEY_END};

class ConsoleTest : public MenuTest {
 protected:
  ProgramOptions ConsoleOptions(const std::string& term = "xterm-256color") const {
    ProgramOptions options = Options();
    options.env["TERM"] = term;
    return options;
  }
  void MakeKorEd(const std::string& body) const {
    ASSERT_TRUE(dir_.WriteFile("KORED.EXE", "#!/bin/sh\n" + body, fs::perms(0755)));
  }
  // KORED.EXE run from the KorUtils pull-down, and the menu back with it highlighted.
  ::testing::AssertionResult RunKorEd() {
    if (!Press(Char(KorUtilsPullDown().barHotLetter))) {
      return ::testing::AssertionFailure() << "key not sent";
    }
    if (auto opened = ScreenShows({MenuTextShows(KorUtilsPullDown(), 0)}); !opened) return opened;
    if (!Press(Char(U'k'))) return ::testing::AssertionFailure() << "key not sent";
    return ScreenShows({MenuTextShows(KorUtilsPullDown(), kKorEd)});
  }
  // The menu's picture as it stands once its output has settled.
  ScreenPicture MenuPicture() {
    EXPECT_TRUE(OutputSettles(std::chrono::milliseconds(300)));
    return TakePicture(term_.Screen());
  }
  // Any key but the view's own gives back the picture taken, and the menu takes the next key.
  void LeavesTheViewForTheMenu(const ScreenPicture& before) {
    ASSERT_TRUE(Press(Char(U'x')));
    EXPECT_TRUE(ScreenShows({PictureIs(before)}));
    ASSERT_TRUE(Press(kDown));
    EXPECT_TRUE(ScreenShows({MenuTextShows(KorUtilsPullDown(), kKorEd + 1)}));
  }
};

ScreenFact ForegroundAt(int col, int row, int colour) {
  return [=](const Emulator& screen) -> std::string {
    const int fg = screen.CellAt(col, row).fg;
    if (fg == colour) return {};
    return "the colour at " + std::to_string(col) + "," + std::to_string(row) + " is " +
           std::to_string(fg) + ", not " + std::to_string(colour);
  };
}

struct TerminalCase {
  const char* name;
  const char* term;
  bool colours;
};

const TerminalCase kTerminals[] = {
    {"Xterm256", "xterm-256color", true},
    {"Screen", "screen", true},
    {"Tmux", "tmux-256color", true},
    {"Linux", "linux", true},
    {"Vt100", "vt100", false},
};

class ConsoleTerminalTest : public ConsoleTest,
                            public ::testing::WithParamInterface<TerminalCase> {};

TEST_P(ConsoleTerminalTest, CtrlOShowsWhatTheUtilityWroteAndAnyKeyTheMenuAsItWas) {
  MakeKorEd(
      "echo 'first line'\necho 'second line'\nprintf '\\033[31mred line\\033[m\\n'\nexit 3\n");
  ASSERT_TRUE(term_.Start(ConsoleOptions(GetParam().term)));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown));
  ASSERT_TRUE(RunKorEd());
  const ScreenPicture before = MenuPicture();
  ASSERT_TRUE(Press(Char(CtrlKey('O'))));
  ASSERT_TRUE(ScreenShows({RowIs(1, "first line"), RowIs(2, "second line"), RowIs(3, "red line"),
                           RowIs(4, ""), RowIs(25, "")}));
  if (GetParam().colours) {
    EXPECT_TRUE(ScreenShows({ForegroundAt(1, 3, kRed)}));
  }
  LeavesTheViewForTheMenu(before);
}

INSTANTIATE_TEST_SUITE_P(Terminals, ConsoleTerminalTest, ::testing::ValuesIn(kTerminals),
                         CaseName());

TEST_F(ConsoleTest, BeforeAnyRunOneLineSaysSoUntilAKey) {
  ASSERT_TRUE(StartAtTheBar(ConsoleOptions()));
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), kKorEd)}));
  const ScreenPicture before = MenuPicture();
  ASSERT_TRUE(Press(Char(CtrlKey('O'))));
  ASSERT_TRUE(ScreenShows(
      {RowIs(1, "No utility or shell has run yet: there is no console to show. Press a key."),
       RowIs(2, "")}));
  LeavesTheViewForTheMenu(before);
}

TEST_F(ConsoleTest, AfterARunOnTheRealTerminalOneLineSaysItsOutputWasNotKept) {
  MakeKorEd("echo 'first line'\n");
  ProgramOptions options = ConsoleOptions();
  options.args = {"--direct-terminal"};
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(RunKorEd());
  const ScreenPicture before = MenuPicture();
  ASSERT_TRUE(Press(Char(CtrlKey('O'))));
  ASSERT_TRUE(ScreenShows(
      {RowIs(1, "The last run's output went to the terminal directly: not kept. Press a key."),
       RowIs(2, "")}));
  LeavesTheViewForTheMenu(before);
}

// 3000 lines and the blank row below them are more than the 2000 kept: the view reaches back
// to line 1002.
TEST_F(ConsoleTest, ThePageKeysMoveThroughTheLinesKeptBackToTheCap) {
  MakeKorEd("i=1\nwhile [ $i -le 3000 ]; do echo \"line $i\"; i=$((i + 1)); done\n");
  ASSERT_TRUE(StartAtTheBar(ConsoleOptions()));
  ASSERT_TRUE(RunKorEd());
  const ScreenPicture before = MenuPicture();
  ASSERT_TRUE(Press(Char(CtrlKey('O'))));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 2977"), RowIs(24, "line 3000"), RowIs(25, "")}));
  ASSERT_TRUE(Press(kPgUp));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 2952"), RowIs(25, "line 2976")}));
  ASSERT_TRUE(Press(kUp));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 2951")}));
  ASSERT_TRUE(Press(kHome));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 1002"), RowIs(25, "line 1026")}));
  ASSERT_TRUE(Press(kUp));
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 1003")}));
  ASSERT_TRUE(Press(kPgDn));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 1028")}));
  ASSERT_TRUE(Press(kEnd));
  ASSERT_TRUE(ScreenShows({RowIs(1, "line 2977"), RowIs(24, "line 3000")}));
  LeavesTheViewForTheMenu(before);
}

// What was drawn on the alternate screen went with it; the console is the normal screen.
TEST_F(ConsoleTest, AUtilityOnTheAlternateScreenLeavesTheNormalOne) {
  MakeKorEd(
      "echo before\nprintf '\\033[?1049h\\033[2J\\033[5;5HON THE ALTERNATE SCREEN'\n"
      "printf '\\033[?1049l'\necho after\n");
  ASSERT_TRUE(StartAtTheBar(ConsoleOptions()));
  ASSERT_TRUE(RunKorEd());
  const ScreenPicture before = MenuPicture();
  ASSERT_TRUE(Press(Char(CtrlKey('O'))));
  ASSERT_TRUE(ScreenShows({RowIs(1, "before"), RowIs(2, "after"), RowIs(5, "")}));
  LeavesTheViewForTheMenu(before);
}

// The shell is hosted as the utilities are: what it showed is kept the same way (hosted
// only: the name keeps the case out of the runs with every child on the real terminal).
TEST_F(ConsoleTest, WhatTheCommandInterpreterWroteIsKeptAsWell) {
  ASSERT_TRUE(dir_.WriteFile("shell", "#!/bin/sh\necho 'in the shell'\nexit 0\n", fs::perms(0755)));
  ProgramOptions options = ConsoleOptions();
  options.env["COMSPEC"] = (dir_.Path() / "shell").string();
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  const ScreenPicture before = MenuPicture();
  ASSERT_TRUE(Press(Char(CtrlKey('O'))));
  ASSERT_TRUE(ScreenShows({RowIs(3, "in the shell"), RowIs(4, "")}));
  ASSERT_TRUE(Press(Char(U'x')));
  EXPECT_TRUE(ScreenShows({PictureIs(before)}));
}

}  // namespace
}  // namespace kor::e2e
