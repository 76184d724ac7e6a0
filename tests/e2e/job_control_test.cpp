// Job control and the keyboard's signals. KorTools started from an interactive shell, stopped
// and brought back with fg: while a utility has the terminal the stop leaves the utility's
// modes alone; in the full screen the shell gets a usable console and the continue paints the
// full screen again.
#include <termios.h>

#include <csignal>
#include <string>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

// BasePak stands for a utility that reads one line and writes what it got.
class LineReaderTest : public MenuTest {
 protected:
  bool WriteTheLineReader() {
    return dir_.WriteFile("BASEPAK.EXE",
                          "#!/bin/sh\nprintf 'ready'\nread line\necho \"got $line\" > answer\n",
                          std::filesystem::perms(0755));
  }
  // From the bar, with the program just started.
  ::testing::AssertionResult RunTheLineReader() {
    if (auto opened = OpenFromTheBar(MailPullDown()); !opened) return opened;
    if (!Press(Char(U'b'))) return ::testing::AssertionFailure() << "no key sent";
    return ScreenShows({RowIs(1, "ready")});
  }
};

class JobControlTest : public LineReaderTest {
 protected:
  // bash with its line editor, which has the terminal in its own modes at the prompt;
  // KorTools started from it with the variables given.
  ::testing::AssertionResult StartFromAShell(const std::string& variables = "") {
    ProgramOptions options = Options();
    options.program = "/bin/bash";
    options.args = {"--norc", "--noprofile", "-i"};
    options.env["PS1"] = "$ ";
    if (!term_.Start(options)) return ::testing::AssertionFailure() << "no shell";
    if (auto prompt = ScreenShows({TextAt(1, 1, "$")}); !prompt) return prompt;
    if (!term_.Send(variables + KortoolsBinary() + "\r")) {
      return ::testing::AssertionFailure() << "no key";
    }
    return ScreenShows({BarOnlyShows(FilePullDown())});
  }
  static ScreenFact Shows(std::string text) {
    return [text](const Emulator& screen) -> std::string {
      for (int row = 1; row <= kTermRows; ++row) {
        if (screen.RowText(row).find(text) != std::string::npos) return {};
      }
      return "no row shows \"" + text + "\"";
    };
  }
  void LeaveTheProgramAndTheShell() {
    ASSERT_TRUE(Press(kEsc));
    ASSERT_TRUE(ScreenShows({AltScreenIs(false), Shows(std::string(kFarewellLine))}));
    ASSERT_TRUE(term_.Send("exit\r"));
    EXPECT_TRUE(term_.WaitForExit().ended);
  }
};

TEST_F(JobControlTest, AStoppedUtilityGoesOnWithItsOwnModesAfterFg) {
  ASSERT_TRUE(WriteTheLineReader());
  ASSERT_TRUE(StartFromAShell());
  ASSERT_TRUE(RunTheLineReader());

  ASSERT_TRUE(term_.Send("\x1a"));  // Ctrl-Z
  ASSERT_TRUE(ScreenShows({Shows("Stopped")}));
  ASSERT_TRUE(term_.WaitForModes([](const termios& modes) {
    return (modes.c_lflag & ICANON) == 0;
  })) << "the shell's line editor reads the next command";
  ASSERT_TRUE(term_.Send("fg\r"));
  if (DirectTerminalRun()) {
    ASSERT_TRUE(term_.WaitForModes([](const termios& modes) {
      return (modes.c_lflag & (ICANON | ECHO | ISIG)) == (ICANON | ECHO | ISIG) &&
             (modes.c_iflag & ICRNL) != 0;
    })) << "the utility reads lines again";
  } else {
    // Its own terminal kept the utility's modes; the real one is KorTools' again.
    ASSERT_TRUE(ScreenShows({AltScreenIs(true), RowIs(1, "ready^Z")}));
    ASSERT_TRUE(term_.WaitForModes([](const termios& modes) {
      return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
    })) << "KorTools reads the keys again";
  }
  // Ended by Enter as a line: the utility still has the modes it read with.
  ASSERT_TRUE(term_.Send("hello\r"));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 4)}));
  EXPECT_EQ(dir_.ReadFile("answer"), "got hello\n");
  ASSERT_TRUE(Press(kEsc));
  LeaveTheProgramAndTheShell();
}

// The shell of the menu stops itself: KorTools stops with it, and fg brings back both, the
// shell's screen as it was.
TEST_F(JobControlTest, AShellThatSuspendsItselfStopsKorToolsUntilFg) {
  if (DirectTerminalRun()) GTEST_SKIP() << "a child on the real terminal stops on its own";
  ASSERT_TRUE(dir_.WriteFile("shell", "#!/bin/sh\nexec /bin/bash --norc --noprofile -i\n",
                             std::filesystem::perms(0755)));
  ASSERT_TRUE(StartFromAShell("PS1='inner$ ' COMSPEC=" + (dir_.Path() / "shell").string() + " "));
  ASSERT_TRUE(term_.Send("\x1bs"));  // Alt-S
  ASSERT_TRUE(ScreenShows({TextAt(1, 3, "inner$")}));
  ASSERT_TRUE(term_.Send("echo before\r"));
  ASSERT_TRUE(ScreenShows({RowIs(4, "before"), TextAt(1, 5, "inner$")}));
  ASSERT_TRUE(term_.Send("suspend\r"));
  ASSERT_TRUE(ScreenShows({AltScreenIs(false), Shows("Stopped")}));
  ASSERT_TRUE(term_.Send("fg\r"));
  ASSERT_TRUE(ScreenShows({AltScreenIs(true), RowIs(4, "before")}));
  ASSERT_TRUE(term_.Send("echo after\r"));
  ASSERT_TRUE(ScreenShows({Shows("after")}));
  ASSERT_TRUE(term_.Send("exit\r"));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  LeaveTheProgramAndTheShell();
}

struct StopCase {
  const char* name;
  int stop;
  bool consoleWhileStopped;  // the program could hand the console over before it stopped
};

class FullScreenStopTest : public JobControlTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(FullScreenStopTest, TheShellGetsItsConsoleAndFgPaintsTheFullScreenAgain) {
  ASSERT_TRUE(StartFromAShell());
  ASSERT_TRUE(term_.SignalForeground(GetParam().stop));
  ASSERT_TRUE(ScreenShows({Shows("Stopped")}));
  if (GetParam().consoleWhileStopped) {
    EXPECT_TRUE(
        ScreenShows({AltScreenIs(false), CursorVisibleIs(true), Shows(std::string(kLoaderLine))}));
  }
  ASSERT_TRUE(term_.Send("fg\r"));
  ASSERT_TRUE(ScreenShows({AltScreenIs(true), BarOnlyShows(FilePullDown()),
                           BackgroundIn({1, 4, 80, 10}), BackgroundIn({1, 15, 80, 23})}));
  ASSERT_TRUE(Press(kRight));  // raw keys again
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  LeaveTheProgramAndTheShell();
}

INSTANTIATE_TEST_SUITE_P(Stops, FullScreenStopTest,
                         ::testing::Values(StopCase{"TerminalStop", SIGTSTP, true},
                                           StopCase{"Stop", SIGSTOP, false}),
                         CaseName());

// Sent on into the background, the program leaves the shell's screen and keys alone: no clock
// painted over the prompt, no read that would stop it. Brought to the front, it paints the
// full screen again and reads keys.
TEST_F(JobControlTest, BehindTheShellItWritesAndReadsNothingUntilFg) {
  const auto cursorAfterThePrompt = [](const Emulator& screen) -> std::string {
    const TermCursor cursor = screen.Cursor();
    if (cursor.col == 3 && TrimmedRow(screen, cursor.row) == "$") return {};
    return "the cursor is at column " + std::to_string(cursor.col) + " of \"" +
           screen.RowText(cursor.row) + "\"";
  };
  ASSERT_TRUE(StartFromAShell());
  ASSERT_TRUE(term_.SignalForeground(SIGTSTP));
  ASSERT_TRUE(ScreenShows({Shows("Stopped")}));
  ASSERT_TRUE(term_.Send("bg\r"));
  ASSERT_TRUE(ScreenShows({Shows("kortools &"), cursorAfterThePrompt}));
  // The clock would have been painted twice meanwhile, and the keys read.
  ASSERT_TRUE(term_.Send("sleep 2.5; jobs\r"));
  ASSERT_TRUE(ScreenShows({Shows("Running"), cursorAfterThePrompt}));
  EXPECT_TRUE(ScreenShows({AltScreenIs(false), RowIs(2, std::string(kLoaderLine))}));
  ASSERT_TRUE(term_.Send("fg\r"));
  ASSERT_TRUE(ScreenShows({AltScreenIs(true), BarOnlyShows(FilePullDown()),
                           BackgroundIn({1, 4, 80, 10}), BackgroundIn({1, 15, 80, 23})}));
  ASSERT_TRUE(Press(kRight));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  LeaveTheProgramAndTheShell();
}

// A utility stopped with Ctrl-Z and sent on into the background goes on writing; KorTools
// keeps what it writes and paints nothing of it into the shell until fg. (The utility waits
// in a builtin, so that the stop stops it and not only a program it waits for.)
TEST_F(JobControlTest, AUtilitySentToTheBackgroundIsShownOnlyAfterFg) {
  if (DirectTerminalRun()) GTEST_SKIP() << "a lent terminal is the utility's to write on";
  ASSERT_TRUE(dir_.WriteFile("BASEPAK.EXE",
                             "#!/bin/bash\nprintf 'ready'\nread line\n"
                             "for i in {1..12}; do read -t 0.25 line; printf .; done\n"
                             "printf done\nread line\n",
                             std::filesystem::perms(0755)));
  ASSERT_TRUE(StartFromAShell());
  ASSERT_TRUE(RunTheLineReader());
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({TextAt(1, 2, ".")}));
  ASSERT_TRUE(term_.Send("\x1a"));  // Ctrl-Z, to the utility's terminal
  ASSERT_TRUE(ScreenShows({Shows("Stopped")}));
  ASSERT_TRUE(term_.Send("bg\r"));
  ASSERT_TRUE(ScreenShows({Shows("kortools &")}));
  ASSERT_TRUE(term_.Send("sleep 3.5; jobs\r"));
  ASSERT_TRUE(ScreenShows({Shows("Running")}));
  EXPECT_TRUE(ScreenShows({AltScreenIs(false), RowIs(2, std::string(kLoaderLine))}));
  ASSERT_TRUE(term_.Send("fg\r"));
  // Every dot the utility wrote, around the ^Z its terminal echoed.
  const ScreenFact allItWrote = [](const Emulator& screen) -> std::string {
    std::string row = TrimmedRow(screen, 2);
    if (const auto echo = row.find("^Z"); echo != std::string::npos) row.erase(echo, 2);
    if (row == "............done") return {};
    return "row 2 reads \"" + TrimmedRow(screen, 2) + "\"";
  };
  ASSERT_TRUE(ScreenShows({AltScreenIs(true), RowIs(1, "ready"), allItWrote}));
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 4)}));
  ASSERT_TRUE(Press(kEsc));
  LeaveTheProgramAndTheShell();
}

// Ended behind the shell, it ends at once and leaves the shell's terminal as it is.
TEST_F(JobControlTest, EndedBehindTheShellItEndsAndLeavesTheTerminalAlone) {
  ASSERT_TRUE(StartFromAShell());
  ASSERT_TRUE(term_.SignalForeground(SIGTSTP));
  ASSERT_TRUE(ScreenShows({Shows("Stopped")}));
  ASSERT_TRUE(term_.Send("bg\r"));
  ASSERT_TRUE(ScreenShows({Shows("kortools &")}));
  ASSERT_TRUE(term_.Send("kill %1; wait %1; echo ended $?\r"));
  EXPECT_TRUE(
      ScreenShows({Shows("ended 143"), AltScreenIs(false), RowIs(2, std::string(kLoaderLine))}));
  ASSERT_TRUE(term_.Send("exit\r"));
  EXPECT_TRUE(term_.WaitForExit().ended);
}

// Ctrl-C and Ctrl-\ while a utility has the terminal are the utility's: it ends, and KorTools
// takes the terminal back; the same signals sent to KorTools itself then do nothing.
struct KeyboardSignal {
  const char* name;
  const char* key;
  int signal;
};

class KeyboardSignalTest : public LineReaderTest,
                           public ::testing::WithParamInterface<KeyboardSignal> {};

TEST_P(KeyboardSignalTest, EndsTheUtilityNotKorTools) {
  ASSERT_TRUE(WriteTheLineReader());
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(RunTheLineReader());
  ASSERT_TRUE(term_.Signal(GetParam().signal));
  ASSERT_TRUE(term_.Send(GetParam().key));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 4)}));
  EXPECT_TRUE(term_.Running());
  EXPECT_EQ(dir_.ReadFile("answer"), "");
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(MailPullDown())}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyboardSignalTest,
                         ::testing::Values(KeyboardSignal{"CtrlC", "\x03", SIGINT},
                                           KeyboardSignal{"CtrlBackslash", "\x1c", SIGQUIT}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
