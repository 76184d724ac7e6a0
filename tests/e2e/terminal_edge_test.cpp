// The terminal's rough edges: Ctrl-Break, a window too small, a terminal that goes away, no
// colours. Locales without Unicode: locale_test.cpp.
#include <termios.h>

#include <string>

#include "sys/exit_codes.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_checks.h"
#include "ui/screen/cp437.h"

namespace kor::e2e {
namespace {

class TerminalEdgeTest : public TerminalTest {
 protected:
  void StartAndWaitForTheBackground(const ProgramOptions& options) {
    ASSERT_TRUE(term_.Start(options));
    ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  }

  void ExpectConsoleGivenBack() {
    const Emulator& screen = term_.Screen();
    EXPECT_FALSE(screen.AltScreen());
    EXPECT_TRUE(screen.Cursor().visible);
    termios modes{};
    ASSERT_TRUE(term_.Modes(modes));
    EXPECT_NE(modes.c_lflag & ICANON, 0u);
    EXPECT_NE(modes.c_lflag & ECHO, 0u);
  }
};

TEST_F(TerminalEdgeTest, CtrlBreakEndsTheProgramWithItsOwnLine) {
  StartAndWaitForTheBackground(Options());
  ASSERT_TRUE(term_.Send("\x1c"));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_EQ(status.code, kExitBreak) << ::testing::PrintToString(status);
  ExpectConsoleGivenBack();
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), kLoaderLine);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 2), Cp437ToUtf8(kBreakLine));
}

TEST_F(TerminalEdgeTest, SmallWindowShowsANoticeSwallowsKeysAndRepaintsWhenLargeAgain) {
  StartAndWaitForTheBackground(Options());
  ASSERT_TRUE(term_.Resize(20, 70));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return TrimmedRow(screen, 1) ==
               "KorTools needs a window of at least 80 x 25 characters (now 70 x 20)." &&
           TrimmedRow(screen, 2) == "Enlarge the window, or press Ctrl-\\ to quit.";
  }));
  ASSERT_TRUE(term_.Send("\x1bx"));  // Alt-X would end the program, were it read
  ASSERT_TRUE(term_.Resize(25, 80));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return BackgroundShown(screen) && TrimmedRow(screen, 25) == "Setup, About, Shell, Exit";
  })) << "the full screen is painted again, the program still running";
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
}

TEST_F(TerminalEdgeTest, CtrlBreakLeavesTheSmallWindowNotice) {
  StartAndWaitForTheBackground(Options());
  ASSERT_TRUE(term_.Resize(24, 80));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return TrimmedRow(screen, 2) == "Enlarge the window, or press Ctrl-\\ to quit.";
  }));
  ASSERT_TRUE(term_.Send("\x1c"));
  EXPECT_EQ(term_.WaitForExit().code, kExitBreak);
}

// With SIGHUP ignored the program sees the end of its input and ends by itself.
TEST_F(TerminalEdgeTest, TerminalThatGoesAwayEndsTheProgram) {
  ProgramOptions options = Options();
  options.args = {"-c", "trap '' HUP; exec " + options.program};
  options.program = "/bin/sh";
  StartAndWaitForTheBackground(options);
  term_.Hangup();
  const ExitStatus status = term_.WaitForExit();
  ASSERT_TRUE(status.ended) << "the program spins on a closed terminal";
  EXPECT_EQ(status.code, kExitInputEnded);
}

TEST_F(TerminalEdgeTest, NoColourShowsTheMonochromeMapping) {
  ProgramOptions options = Options();
  options.env["NO_COLOR"] = std::string("1");  // a literal here trips GCC 12's -Wrestrict at -O3
  ASSERT_TRUE(term_.Start(options));
  // Black on blue becomes black on grey (reverse video), grey on blue light on black (the
  // title stands out of the background), bright white on black stays bright; no colours.
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    const TermCell background = screen.CellAt(40, 20);
    const TermCell line = screen.CellAt(1, 1);
    return BackgroundShown(screen) && background.reverse && background.bg == kDefaultColour &&
           background.fg == kDefaultColour && !screen.CellAt(kTitleCol, kTitleRow).reverse &&
           line.ch == U'\u2550' && line.bold && !line.reverse;
  }));
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
}

}  // namespace
}  // namespace kor::e2e
