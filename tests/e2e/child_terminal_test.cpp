// A utility or the shell on a terminal of KorTools' own: resizes while it runs, its keys in its
// own modes, its end however it comes, and nothing it leaves behind reaching the menu.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

class ChildTerminalTest : public MenuTest {
 protected:
  bool MakeScript(const std::string& name, const std::string& body) {
    return dir_.WriteFile(name, "#!/bin/sh\n" + body, fs::perms(0755));
  }
  // The stand-in shell of the case's directory as COMSPEC.
  ProgramOptions WithShell() const {
    ProgramOptions options = Options();
    options.env["COMSPEC"] = (dir_.Path() / "shell").string();
    return options;
  }
  // Feeds the output until the file is there.
  bool WaitForFile(const std::string& name) {
    const fs::path path = dir_.Path() / name;
    return term_.WaitFor([&path](const Emulator&) { return fs::exists(path); });
  }
  // A process that is gone, or a zombie nobody has reaped yet.
  static bool Gone(pid_t pid) {
    if (kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 3 && stat >> field; ++i) {
    }
    return field == "Z";
  }
  // Looked at until the deadline: KorTools, which would feed the screen, has ended.
  static bool WaitUntilGone(pid_t pid) {
    for (const Deadline deadline = Soon(); std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
      if (Gone(pid)) return true;
    }
    return Gone(pid);
  }
};

// The shell reads a line, tells the size it has then, and ends.
constexpr const char* kSizeTellingShell = "echo started\nread line\nstty size > size\n";

TEST_F(ChildTerminalTest, AResizeWhileTheShellRunsReachesItAndTheMenuIsCentredAfter) {
  constexpr int kRows = 30;
  constexpr int kCols = 100;
  constexpr int kTop = 2;    // (30 - 25) / 2
  constexpr int kLeft = 10;  // (100 - 80) / 2
  PtyTerminal term(kRows, kCols);
  ASSERT_TRUE(MakeScript("shell", kSizeTellingShell));
  ASSERT_TRUE(term.Start(WithShell()));
  const auto shows = [&term](const std::vector<ScreenFact>& facts) {
    const bool shown =
        term.WaitFor([&facts](const Emulator& screen) { return Problems(screen, facts).empty(); });
    return shown ? ::testing::AssertionSuccess()
                 : ::testing::AssertionFailure() << Problems(term.Screen(), facts);
  };
  ASSERT_TRUE(shows({TextAt(kLeft + kTitleCol, kTop + kTitleRow, std::string(kTitle))}));
  ASSERT_TRUE(term.Resize(kTermRows, kTermCols));
  ASSERT_TRUE(shows({TextAt(kTitleCol, kTitleRow, std::string(kTitle))}));
  ASSERT_TRUE(term.Send("\x1bs"));  // Alt-S
  ASSERT_TRUE(shows({RowIs(3, "started")}));
  ASSERT_TRUE(term.Resize(kRows, kCols));
  ASSERT_TRUE(term.Send("\r"));
  EXPECT_TRUE(shows({TextAt(kLeft + 1, kTop + 2, "  File   KorUtils   Mail "),
                     TextAt(kLeft + kTitleCol, kTop + kTitleRow, std::string(kTitle)),
                     TextAt(kLeft + kSubtitleCol, kTop + kSubtitleRow, std::string(kSubtitle))}));
  EXPECT_EQ(dir_.ReadFile("size"), "30 100\n");
  ASSERT_TRUE(term.Send("\x1b"));
  EXPECT_EQ(term.WaitForExit().code, 0);
}

TEST_F(ChildTerminalTest, AWindowMadeTooSmallWhileTheShellRunsShowsTheNoticeAfter) {
  ASSERT_TRUE(MakeScript("shell", kSizeTellingShell));
  ASSERT_TRUE(StartAtTheBar(WithShell()));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({RowIs(3, "started")}));
  ASSERT_TRUE(term_.Resize(20, 70));
  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_TRUE(ScreenShows({RowIs(2, "Enlarge the window, or press Ctrl-\\ to quit.")}));
  EXPECT_EQ(dir_.ReadFile("size"), "20 70\n");
  ASSERT_TRUE(term_.Resize(kTermRows, kTermCols));
  EXPECT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
}

// Up typed to a child in application cursor mode reaches it as ESC O A.
TEST_F(ChildTerminalTest, AChildInApplicationCursorModeGetsItsFormOfTheCursorKeys) {
  ASSERT_TRUE(MakeScript("KORED.EXE",
                         "printf '\\033[?1hready'\nstty -icanon -echo min 3 time 0\n"
                         "dd bs=3 count=1 of=key 2>/dev/null\n"));
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'k')));
  ASSERT_TRUE(ScreenShows({RowIs(1, "ready")}));
  // The real terminal's own form, whatever the child's mode.
  ASSERT_TRUE(term_.Send("\x1b[A"));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
  if (DirectTerminalRun()) {
    EXPECT_EQ(dir_.ReadFile("key"), "\x1b[A");
  } else {
    EXPECT_EQ(dir_.ReadFile("key"), "\x1bOA");
  }
}

// A child that asks for the mouse gets the real terminal's clicks in its own form, and only
// while it runs: the terminal reports nothing once the menu is back. Hosted on a terminal
// without a mouse, the real terminal is never asked for reports.
struct MouseTermCase {
  const char* name;
  const char* term;
};

class ChildMouseTest : public ChildTerminalTest,
                       public ::testing::WithParamInterface<MouseTermCase> {};

TEST_P(ChildMouseTest, AChildThatAsksForTheMouseGetsItsClicks) {
  const std::string termType = GetParam().term;
  const bool mouse = DirectTerminalRun() || termType != "linux";
  ASSERT_TRUE(MakeScript("KORED.EXE",
                         "stty -icanon -echo min 18 time 0\nprintf '\033[?1000h\033[?1006hready'\n"
                         "dd bs=18 count=1 of=clicks 2>/dev/null\n"));
  ProgramOptions options = Options();
  options.env["TERM"] = termType;
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'k')));
  const ScreenFact reportsClicks = [mouse](const Emulator& screen) -> std::string {
    if (screen.Modes().Mode(1000) == mouse) return "";
    return mouse ? "the terminal reports no clicks" : "the terminal reports clicks";
  };
  ASSERT_TRUE(ScreenShows({RowIs(1, "ready"), reportsClicks}));
  // A terminal without a mouse sends no reports: what the child reads is what is typed.
  ASSERT_TRUE(mouse ? term_.Click(7, 3) : term_.Send("typed, no clicks!!"));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
  EXPECT_EQ(dir_.ReadFile("clicks"), mouse ? "\x1b[<0;7;3M\x1b[<0;7;3m" : "typed, no clicks!!");
  EXPECT_FALSE(term_.Screen().Modes().Mode(1000));
  EXPECT_FALSE(term_.Screen().Modes().Mode(1006));
}

INSTANTIATE_TEST_SUITE_P(Terminals, ChildMouseTest,
                         ::testing::Values(MouseTermCase{"Xterm", "xterm-256color"},
                                           MouseTermCase{"Screen", "screen"},
                                           MouseTermCase{"Tmux", "tmux-256color"},
                                           MouseTermCase{"Linux", "linux"}),
                         CaseName());

// Ended by a signal it cannot catch: the menu comes back and takes keys.
TEST_F(ChildTerminalTest, AShellKilledOutrightGivesTheMenuBack) {
  ASSERT_TRUE(MakeScript("shell", "exec /bin/bash --norc --noprofile -i\n"));
  ProgramOptions options = WithShell();
  options.env["PS1"] = "inner$ ";
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({TextAt(1, 3, "inner$")}));
  ASSERT_TRUE(term_.Send("kill -9 $$\r"));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  ASSERT_TRUE(Press(kRight));
  EXPECT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
}

// A pager in the shell switches screens and back: the shell goes on on its own screen, and the
// console after KorTools is the one from before it.
TEST_F(ChildTerminalTest, APagerInTheShellLeavesTheShellsScreenAndTheConsoleAlone) {
  if (DirectTerminalRun())
    GTEST_SKIP() << "on the real terminal the pager leaves it on the console";
  std::string text;
  for (int line = 1; line <= 100; ++line) text += "page line " + std::to_string(line) + "\n";
  ASSERT_TRUE(dir_.WriteFile("text", text));
  ASSERT_TRUE(MakeScript("shell", "exec /bin/bash --norc --noprofile -i\n"));
  ProgramOptions options = WithShell();
  options.env["PS1"] = "inner$ ";
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({TextAt(1, 3, "inner$")}));
  ASSERT_TRUE(term_.Send("less text\r"));
  ASSERT_TRUE(ScreenShows({RowIs(1, "page line 1"), RowIs(24, "page line 24")}));
  ASSERT_TRUE(term_.Send("q"));
  ASSERT_TRUE(ScreenShows({TextAt(1, 4, "inner$")}));
  ASSERT_TRUE(term_.Send("seq 40\r"));
  ASSERT_TRUE(ScreenShows({RowIs(1, "17"), RowIs(24, "40"), RowIs(25, "inner$")}));
  ASSERT_TRUE(term_.Send("exit\r"));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
  for (int row = 3; row <= kTermRows; ++row) EXPECT_EQ(TrimmedRow(term_.Screen(), row), "");
}

// A job the shell left running writes after the shell has ended: none of it reaches the menu.
TEST_F(ChildTerminalTest, AJobTheShellLeftBehindNeverReachesTheMenu) {
  if (DirectTerminalRun()) GTEST_SKIP() << "a child on the real terminal writes where it likes";
  ASSERT_TRUE(MakeScript("shell",
                         "(trap '' HUP; while [ ! -e go ]; do sleep 0.01; done\n"
                         " echo NOISE; printf '\\033[?1049l\\033[?1000h'; touch wrote) &\n"
                         "echo ready\nread line\n"));
  ASSERT_TRUE(StartAtTheBar(WithShell()));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({RowIs(3, "ready")}));
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  ASSERT_TRUE(dir_.WriteFile("go", ""));
  ASSERT_TRUE(WaitForFile("wrote"));
  ASSERT_TRUE(Press(kRight));
  EXPECT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown()), AltScreenIs(true)}));
  EXPECT_FALSE(term_.Screen().Modes().Mode(1000));
  EXPECT_EQ(term_.Transcript().find("NOISE"), std::string::npos);
}

// SIGTERM to KorTools while a utility runs: the utility's session is hung up, nothing is left
// reading the terminal, and the terminal is as KorTools found it.
TEST_F(ChildTerminalTest, TerminatedWhileAUtilityRunsLeavesNoProcessBehind) {
  if (DirectTerminalRun()) GTEST_SKIP() << "a child on the real terminal is the shell's to end";
  ASSERT_TRUE(MakeScript("KORED.EXE", "echo $$ > pid\nprintf ready\nexec sleep 100\n"));
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'k')));
  ASSERT_TRUE(ScreenShows({RowIs(1, "ready")}));
  const pid_t child = std::stoi(dir_.ReadFile("pid"));
  ASSERT_TRUE(term_.Signal(SIGTERM));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_TRUE(WaitUntilGone(child)) << "the utility outlived KorTools";
  EXPECT_TRUE(ScreenShows({AltScreenIs(false), CursorVisibleIs(true)}));
  termios modes{};
  ASSERT_TRUE(term_.Modes(modes));
  EXPECT_EQ(modes.c_lflag & (ICANON | ECHO), static_cast<tcflag_t>(ICANON | ECHO));
}

}  // namespace
}  // namespace kor::e2e
