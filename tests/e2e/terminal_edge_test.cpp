// The terminal's rough edges: Ctrl-Break, a window too small, a terminal that goes away, no
// colours. Locales without Unicode: locale_test.cpp.
#include <termios.h>

#include <string>

#include "sys/exit_codes.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_checks.h"
#include "tests/e2e/menu_screen.h"
#include "ui/screen/cp437.h"

namespace kor::e2e {
namespace {

class TerminalEdgeTest : public TerminalTest {
 protected:
  void StartAndWaitForTheBackground(const ProgramOptions& options) {
    ASSERT_TRUE(term_.Start(options));
    ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  }

  // Past the very start: the menu has read a key (Right, to KorUtils).
  void StartAndPressAKey() {
    StartAndWaitForTheBackground(Options());
    ASSERT_TRUE(term_.Send("\x1b[C"));
    ASSERT_TRUE(term_.WaitFor(
        [](const Emulator& screen) { return BarOnlyShows(KorUtilsPullDown())(screen).empty(); }));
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
  StartAndPressAKey();
  ASSERT_TRUE(term_.Resize(20, 70));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return TrimmedRow(screen, 1) ==
               "KorTools needs a window of at least 80 x 25 characters (now 70 x 20)." &&
           TrimmedRow(screen, 2) == "Enlarge the window, or press Ctrl-\\ to quit.";
  }));
  ASSERT_TRUE(term_.Send("\x1bx"));  // Alt-X would end the program, were it read
  ASSERT_TRUE(term_.Resize(25, 80));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return BackgroundShown(screen) && BarOnlyShows(KorUtilsPullDown())(screen).empty();
  })) << "the full screen is painted again, the program still running";
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
}

TEST_F(TerminalEdgeTest, CtrlBreakLeavesTheSmallWindowNotice) {
  StartAndPressAKey();
  ASSERT_TRUE(term_.Resize(24, 80));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return TrimmedRow(screen, 2) == "Enlarge the window, or press Ctrl-\\ to quit.";
  }));
  ASSERT_TRUE(term_.Send("\x1c"));
  EXPECT_EQ(term_.WaitForExit().code, kExitBreak);
}

// A first run in the commonest window, 80 x 24, shows only the notice; until the menu has read
// a key, the bar's ways out leave as they do there: exit code 0 and the farewell line.
class FirstRunTooSmallTest
    : public TerminalEdgeTest,
      public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(FirstRunTooSmallTest, TheBarsWaysOutEndTheProgram) {
  PtyTerminal term(24, 80);
  ASSERT_TRUE(term.Start(Options()));
  ASSERT_TRUE(term.WaitFor([](const Emulator& screen) {
    return TrimmedRow(screen, 1) ==
               "KorTools needs a window of at least 80 x 25 characters (now 80 x 24)." &&
           TrimmedRow(screen, 2) == "Enlarge the window, or press Esc to quit.";
  })) << term.Screen().Dump();
  ASSERT_TRUE(term.Send(GetParam().second));
  const ExitStatus status = term.WaitForExit();
  EXPECT_EQ(status.code, 0) << ::testing::PrintToString(status);
  EXPECT_FALSE(term.Screen().AltScreen());
  EXPECT_EQ(TrimmedRow(term.Screen(), 1), kLoaderLine);
  EXPECT_EQ(TrimmedRow(term.Screen(), 2), kFarewellLine);
}

INSTANTIATE_TEST_SUITE_P(Keys, FirstRunTooSmallTest,
                         ::testing::Values(std::pair{"Esc", "\x1b"}, std::pair{"AltQ", "\x1bq"},
                                           std::pair{"AltX", "\x1bx"}),
                         [](const auto& param) { return std::string(param.param.first); });

// Narrow, the notice breaks between words, a size staying on one line; later, Esc is only
// swallowed and the notice names Ctrl-\.
TEST_F(TerminalEdgeTest, TheNoticeBreaksBetweenWordsAndLaterNamesCtrlBreak) {
  StartAndWaitForTheBackground(Options());
  ASSERT_TRUE(term_.Resize(10, 40));
  const auto notice = [](std::string leave, std::string last) {
    return [leave, last](const Emulator& screen) {
      return TrimmedRow(screen, 1) == "KorTools needs a window of at least" &&
             TrimmedRow(screen, 2) == "80 x 25 characters (now 40 x 10)." &&
             TrimmedRow(screen, 3) == "Enlarge the window, or press " + leave &&
             TrimmedRow(screen, 4) == last && TrimmedRow(screen, 5).empty();
    };
  };
  ASSERT_TRUE(term_.WaitFor(notice("Esc to", "quit."))) << term_.Screen().Dump();
  ASSERT_TRUE(term_.Resize(25, 80));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown));
  ASSERT_TRUE(term_.Send("\x1b[C"));
  ASSERT_TRUE(term_.WaitFor(
      [](const Emulator& screen) { return BarOnlyShows(KorUtilsPullDown())(screen).empty(); }));
  ASSERT_TRUE(term_.Resize(10, 40));
  ASSERT_TRUE(term_.WaitFor(notice("Ctrl-\\ to", "quit."))) << term_.Screen().Dump();
  ASSERT_TRUE(term_.Send("\x1b"));  // would end the program at the bar, were it read
  ASSERT_TRUE(term_.Resize(25, 80));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    return BarOnlyShows(KorUtilsPullDown())(screen).empty();
  })) << "the program still runs";
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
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
