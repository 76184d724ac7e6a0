// Killed in the full screen, the program still hands back a usable terminal: normal screen,
// visible cursor, plain colours, line editing and echo.
#include <termios.h>

#include <csignal>
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_checks.h"

namespace kor::e2e {
namespace {

// Sends the running program one signal per case and then inspects both the emulator's screen and
// the terminal's modes. Each case pairs a label with a signal number, and the same test body takes
// it from the start through the shown background to the signal and the exit. LineEditingOn is
// asked before the signal, where it must be false, and again after the exit, so the final check
// proves a change back.
struct FatalSignal {
  const char* name;
  int number;
};

class TerminalRestoreTest : public TerminalTest, public ::testing::WithParamInterface<FatalSignal> {
 protected:
  // Modes that cannot be read count as off, so the check after the exit cannot pass on a failed
  // read.
  bool LineEditingOn() const {
    termios modes{};
    return term_.Modes(modes) && (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
  }
};

TEST_P(TerminalRestoreTest, GivesBackAUsableTerminal) {
  ASSERT_TRUE(term_.Start(Options()));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  ASSERT_FALSE(LineEditingOn()) << "the full screen reads keys one by one without echo";

  ASSERT_TRUE(term_.Signal(GetParam().number));
  const ExitStatus status = term_.WaitForExit();
  ASSERT_TRUE(status.ended);
  // Death by the signal itself and an exit with a positive code both count; a normal exit with 0
  // does not.
  EXPECT_TRUE(status.signal == GetParam().number || status.code > 0)
      << ::testing::PrintToString(status);

  const Emulator& screen = term_.Screen();
  EXPECT_FALSE(screen.AltScreen());
  EXPECT_TRUE(screen.Cursor().visible);
  EXPECT_EQ(TrimmedRow(screen, 1), kLoaderLine);
  EXPECT_EQ(screen.Pen().fg, kDefaultColour);
  EXPECT_EQ(screen.Pen().bg, kDefaultColour);
  EXPECT_TRUE(LineEditingOn());
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TerminalRestoreTest,
    ::testing::Values(FatalSignal{"Term", SIGTERM}, FatalSignal{"Hangup", SIGHUP},
                      FatalSignal{"Interrupt", SIGINT}, FatalSignal{"Quit", SIGQUIT},
                      FatalSignal{"Segfault", SIGSEGV}, FatalSignal{"CpuLimit", SIGXCPU},
                      FatalSignal{"FileSize", SIGXFSZ}, FatalSignal{"BrokenPipe", SIGPIPE},
                      FatalSignal{"Alarm", SIGALRM}, FatalSignal{"User1", SIGUSR1},
                      FatalSignal{"User2", SIGUSR2}, FatalSignal{"Trap", SIGTRAP},
                      FatalSignal{"VirtualAlarm", SIGVTALRM}, FatalSignal{"Profiling", SIGPROF},
                      FatalSignal{"BadSystemCall", SIGSYS}, FatalSignal{"Poll", SIGIO},
                      FatalSignal{"Power", SIGPWR}, FatalSignal{"RealTime", SIGRTMIN + 2},
                      FatalSignal{"LastRealTime", SIGRTMAX}),
    CaseName());

}  // namespace
}  // namespace kor::e2e
