// A child program may leave the terminal in any state; KorTools takes back every mode it
// relies on, turns off what it never uses, and at the end gives back the console it found.
#include <string>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

// Mouse reports of every kind, focus events, bracketed paste: none of them KorTools's.
constexpr int kUnusedModes[] = {9, 1000, 1002, 1003, 1005, 1006, 1015, 1004, 2004};

// All that a careless full-screen program can leave behind: mouse tracking in every form,
// focus events, bracketed paste, a hidden cursor, a scrolling region, no autowrap, normal
// cursor keys and keypad, line-drawing characters, a red background, insert mode, origin
// mode.
constexpr const char* kMessyModes =
    "\\033[?9h\\033[?1000h\\033[?1002h\\033[?1003h\\033[?1005h\\033[?1006h\\033[?1015h"
    "\\033[?1004h\\033[?2004h\\033[?25l\\033[5;10r\\033[?7l\\033[?1l\\033>\\033(0\\033[41m"
    "\\033[4h\\033[?6h";

// Back on the normal screen, a line on the console under the start-up line, as a shell
// writes its prompt after a pager where the terminal keeps a saved cursor for each screen.
constexpr const char* kBackOnTheConsole =
    "\\033[?1049l\\033(B\\033[2;1H$ a line the shell writes after the pager has quit\\r\\n$ ";

struct ChildCase {
  const char* name;
  const char* before;  // what the child sends first
  const char* after;   // and last
  const char* term;
};

class ChildModesTest : public MenuTest, public ::testing::WithParamInterface<ChildCase> {
 protected:
  // In the full screen the keypad transmits; at the end it is back to normal.
  static ScreenFact ModesTakenBack(bool keypadTransmits) {
    return [keypadTransmits](const Emulator& screen) -> std::string {
      const TerminalModes& modes = screen.Modes();
      std::string problems;
      for (int mode : kUnusedModes) {
        if (modes.Mode(mode)) problems += "mode " + std::to_string(mode) + " still on; ";
      }
      if (!modes.Mode(7)) problems += "no autowrap; ";
      if (modes.Mode(6)) problems += "origin mode on; ";
      if (modes.Mode(1) != keypadTransmits || modes.KeypadApplication() != keypadTransmits) {
        problems += keypadTransmits ? "keypad not transmitting; " : "keypad still transmitting; ";
      }
      if (!modes.WholeScreenScrolls()) problems += "a scrolling region is left; ";
      return problems;
    };
  }
};

TEST_P(ChildModesTest, TakesEveryModeBackAndLeavesTheConsoleAsItWas) {
  const ChildCase& c = GetParam();
  ASSERT_TRUE(dir_.WriteFile(
      "KORED.EXE",
      std::string("#!/bin/sh\nprintf '") + c.before + kMessyModes + "editing" + c.after + "'\n",
      std::filesystem::perms(0755)));
  ASSERT_TRUE(dir_.WriteFile("NODIFY.EXE", "#!/bin/sh\necho \"$0\" >> ran\n",
                             std::filesystem::perms(0755)));
  ProgramOptions options = Options();
  options.env["TERM"] = c.term;
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'k')));
  ASSERT_TRUE(
      ScreenShows({AltScreenIs(true), MenuShows(KorUtilsPullDown(), 1),
                   BackgroundIn({1, 15, 80, 23}), CursorVisibleIs(false), ModesTakenBack(true)}));

  // A click reported the X10 way, had the terminal still sent one: its raw bytes carry the
  // hot letter of Nodify.
  ASSERT_TRUE(term_.Send("\x1b[M NN"));
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 2)}));
  EXPECT_EQ(dir_.ReadFile("ran"), "");

  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
  EXPECT_TRUE(ScreenShows({RowIs(3, ""), RowIs(24, ""), ModesTakenBack(false)}));
}

INSTANTIATE_TEST_SUITE_P(
    Children, ChildModesTest,
    ::testing::Values(
        ChildCase{"SwitchingScreens", "\\033[?1049h", kBackOnTheConsole, "xterm-256color"},
        ChildCase{"StayingOnTheScreen", "", "", "xterm-256color"},
        ChildCase{"SwitchingScreensOnScreen", "\\033[?1049h", kBackOnTheConsole, "screen"},
        ChildCase{"StayingOnTheScreenOnScreen", "", "", "screen"},
        ChildCase{"SwitchingScreensOnTmux", "\\033[?1049h", kBackOnTheConsole, "tmux-256color"},
        ChildCase{"StayingOnTheScreenOnTmux", "", "", "tmux-256color"}),
    CaseName());

}  // namespace
}  // namespace kor::e2e
