// The harness proved on /bin/sh, so a failing KorTools case points at KorTools.
#include <termios.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/plain_run.h"
#include "tests/e2e/harness/screen_checks.h"
#include "tests/e2e/harness/terminal_modes.h"

namespace kor::e2e {
namespace {

using test::TempDir;

// Runs small shell scripts in the fixture's terminal, so that a test decides exactly which bytes
// are written and when. A script that ends in "read x" stays alive until the test sends Return,
// which holds the screen still for checking.
class HarnessTest : public TerminalTest {
 protected:
  // Changes just the program and its arguments in the fixture's options. Tests that need other
  // variables or fewer rights edit the result before starting it.
  ProgramOptions Shell(const std::string& script) const {
    ProgramOptions options = Options();
    options.program = "/bin/sh";
    options.args = {"-c", script};
    return options;
  }

  bool StartShell(const std::string& script) { return term_.Start(Shell(script)); }

  // Compares the whole trimmed row, so a row that is only partly written does not end the wait
  // early.
  bool WaitForRow(int row, const std::string& text) {
    return term_.WaitFor([&](const Emulator& screen) { return TrimmedRow(screen, row) == text; });
  }
};

TEST_F(HarnessTest, ReadsCharactersColoursAndAttributes) {
  // The shell's printf turns the octal bytes 342 226 240 into one square in column 1. A blank
  // follows, then A to F stand in columns 3 to 8, which the checks below rely on.
  ASSERT_TRUE(
      StartShell("printf '\\342\\226\\240 A\\033[1;37mB\\033[0;97;44mC\\033[38;5;15;48;5;4mD"
                 "\\033[0;5;7mE\\033[0mF'"));
  ASSERT_TRUE(WaitForRow(1, "\u25A0 ABCDEF"));
  const Emulator& screen = term_.Screen();
  EXPECT_EQ(screen.CellAt(1, 1).ch, U'\u25A0');

  const TermCell plain = screen.CellAt(3, 1);
  EXPECT_EQ(plain.fg, kDefaultColour);
  EXPECT_EQ(plain.bg, kDefaultColour);
  // The default colour is a value of its own and must not pass for a DOS colour, even if a
  // terminal would draw it alike.
  EXPECT_FALSE(HasForeground(plain, 15));

  const TermCell boldGrey = screen.CellAt(4, 1);
  EXPECT_EQ(boldGrey.fg, 7);
  EXPECT_TRUE(boldGrey.bold);
  // SGR 1;37 is stored as index 7 with bold, so it passes both as bright white and as light grey.
  EXPECT_TRUE(HasForeground(boldGrey, 15));
  EXPECT_TRUE(HasForeground(boldGrey, 7));

  // C sets its colours with 97;44 and D with 38;5;15;48;5;4. Both must end up as index 15 on 4,
  // without bold.
  for (int col : {5, 6}) {
    const TermCell white = screen.CellAt(col, 1);
    EXPECT_EQ(white.fg, 15) << "column " << col;
    EXPECT_EQ(white.bg, 4) << "column " << col;
    EXPECT_FALSE(white.bold) << "column " << col;
    EXPECT_TRUE(HasAttr(white, 0x1F)) << "column " << col;
    // Background 4 in DOS terms is index 1, so 4Fh fails on a cell whose palette index is 4. This
    // catches a missing conversion.
    EXPECT_FALSE(HasAttr(white, 0x4F)) << "column " << col;
  }

  const TermCell blinking = screen.CellAt(7, 1);
  EXPECT_TRUE(blinking.blink);
  EXPECT_TRUE(blinking.reverse);
  // The reset before F must clear blinking for the cell and bring the pen back to the default
  // colour.
  EXPECT_FALSE(screen.CellAt(8, 1).blink);
  EXPECT_EQ(screen.Pen().fg, kDefaultColour);
}

TEST_F(HarnessTest, FollowsTheAlternateScreenAndTheCursor) {
  // The first read keeps the program on the alternate screen while it is examined; the second
  // printf runs after Return arrives.
  ASSERT_TRUE(
      StartShell("printf 'normal\\033[?1049h\\033[?25l\\033[3;5Halt'; read x; "
                 "printf '\\033[?25h\\033[?1049l'; exit 3"));
  ASSERT_TRUE(WaitForRow(3, "alt"));
  const Emulator& screen = term_.Screen();
  EXPECT_TRUE(screen.AltScreen());
  EXPECT_FALSE(screen.Cursor().visible);
  // The text starts at column 5 and is three characters long, which leaves the cursor at column 8.
  EXPECT_EQ(screen.Cursor().col, 8);
  EXPECT_EQ(screen.Cursor().row, 3);
  EXPECT_EQ(TrimmedRow(screen, 1), "");

  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_EQ(term_.WaitForExit().code, 3);
  // The reference still follows the live screen, so these checks see the state after the program
  // has ended.
  EXPECT_FALSE(screen.AltScreen());
  EXPECT_TRUE(screen.AltScreenEverOn());
  EXPECT_TRUE(screen.Cursor().visible);
  EXPECT_EQ(TrimmedRow(screen, 1), "normal");
}

TEST_F(HarnessTest, NeverSeesAnAlternateScreenThatWasNotEntered) {
  ASSERT_TRUE(StartShell("printf plain"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), "plain");
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
}

// As GNU screen with altscreen off: one screen, and the cursor stays where the program put it.
TEST_F(HarnessTest, StaysOnTheNormalScreenWithTheAlternateScreenOff) {
  term_.SwitchAlternateScreenOff();
  ASSERT_TRUE(StartShell("printf 'normal\\033[?1049h\\033[3;5Halt\\033[?1049l!'"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  const Emulator& screen = term_.Screen();
  EXPECT_FALSE(screen.AltScreenEverOn());
  EXPECT_EQ(TrimmedRow(screen, 1), "normal");
  EXPECT_EQ(TrimmedRow(screen, 3), "alt!");
}

// A byte a character both ways: é written as E9, ü typed as FC.
TEST_F(HarnessTest, ReadsAndTypesLatin1WhenAskedTo) {
  term_.UseLatin1();
  ASSERT_TRUE(StartShell("printf 'caf\\351 '; IFS= read -r x; printf '%s' \"$x\" | od -An -tx1"));
  ASSERT_TRUE(WaitForRow(1, "café"));
  ASSERT_TRUE(term_.PressChar(U'ü'));
  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), "café ü");
  EXPECT_EQ(TrimmedRow(term_.Screen(), 2), "fc");
}

TEST(HarnessEmulator, IgnoresScreenSwitchesSplitAcrossWritesWithTheAlternateScreenOff) {
  Emulator screen;
  screen.SwitchAlternateScreenOff();
  for (std::string_view chunk : {"a\x1b[?10", "49h", "b\x1b[?4", "7lc\x1b[?1h\x1b", "[?25l"}) {
    screen.Feed(chunk);
  }
  EXPECT_FALSE(screen.AltScreenEverOn());
  EXPECT_EQ(TrimmedRow(screen, 1), "abc");
  EXPECT_TRUE(screen.Modes().Mode(1));
  EXPECT_FALSE(screen.Cursor().visible);
}

// How a script ends and what must be reported: a normal exit has signal 0, and a death by signal
// has code -1.
struct EndCase {
  const char* script;
  int code;
  int signal;
};

class HarnessExitTest : public HarnessTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(HarnessExitTest, ReportsHowTheProgramEnded) {
  ASSERT_TRUE(StartShell(GetParam().script));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, GetParam().code);
  EXPECT_EQ(status.signal, GetParam().signal);
}

// In the last two cases the shell sends the signal to itself, as $$ is its own process number.
INSTANTIATE_TEST_SUITE_P(Endings, HarnessExitTest,
                         ::testing::Values(EndCase{"exit 0", 0, 0}, EndCase{"exit 7", 7, 0},
                                           EndCase{"kill -TERM $$", -1, SIGTERM},
                                           EndCase{"kill -KILL $$", -1, SIGKILL}));

TEST_F(HarnessTest, StartsInItsOwnDirectoryWithOnlyTheGivenEnvironment) {
  // Set in the test process itself, so the variable would show up in the program if the
  // environment were inherited.
  ASSERT_EQ(setenv("KORTOOLS_E2E_LEAK", "leaked", 1), 0);
  // The form ${NAME-none} prints "none" only for an unset variable, which tells unset from empty.
  ProgramOptions options = Shell(
      "printf '%s|%s|%s|%s|%s|%s' \"$TERM\" \"$LANG\" \"$LC_ALL\" \"${TASK-}\" "
      "\"${NO_COLOR-none}\" \"${KORTOOLS_E2E_LEAK-none}\"; pwd -P > where");
  options.env["TASK"] = "3";
  ASSERT_TRUE(term_.Start(options));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  // Removed again because later tests share this process.
  unsetenv("KORTOOLS_E2E_LEAK");
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), "xterm-256color|C.UTF-8|C.UTF-8|3|none|none");
  // Both sides have symbolic links resolved, by pwd -P and by canonical, since the temporary
  // directory may be reached through one. The newline comes from pwd.
  EXPECT_EQ(dir_.ReadFile("where"), std::filesystem::canonical(dir_.Path()).string() + "\n");
}

TEST_F(HarnessTest, TermCanBeChanged) {
  ProgramOptions options = Shell("printf '%s' \"$TERM\"");
  // An entry given by the test must win over the usual xterm-256color.
  options.env["TERM"] = "linux";
  ASSERT_TRUE(term_.Start(options));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), "linux");
}

// Even under root, a file without write permission stays unwritten and a closed directory
// unread; the user stays the same.
TEST_F(HarnessTest, RunsWithoutPermissionOverridesWhenAsked) {
  ASSERT_TRUE(dir_.WriteFile("locked", "old", std::filesystem::perms(0444)));
  std::filesystem::create_directory(dir_.Path() / "closed");
  std::filesystem::permissions(dir_.Path() / "closed", std::filesystem::perms::none);
  // The result file collects three lines: the exit status of the write, that of ls, and the user's
  // number.
  ProgramOptions options = Shell(
      "(echo new > locked) 2>/dev/null; echo $? > result; "
      "ls closed >/dev/null 2>&1; echo $? >> result; id -u >> result");
  options.unprivileged = true;
  ASSERT_TRUE(term_.Start(options));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  // The owner's rights return before cleanup, because a directory without them cannot be listed
  // for removal.
  std::filesystem::permissions(dir_.Path() / "closed", std::filesystem::perms::owner_all);
  const std::string result = dir_.ReadFile("result");
  // Searching backwards from position 0 tests just the start of the string, so this says that the
  // first line is not 0.
  EXPECT_NE(result.rfind("0\n", 0), 0u) << "the write went through: " << result;
  EXPECT_NE(result.find("\n2\n"), std::string::npos) << "the directory was read: " << result;
  // Starting at size - 2 skips the final newline and finds the one before the last line. For
  // "1\n2\n0\n" that is index 3, which leaves "0\n".
  EXPECT_EQ(result.substr(result.rfind('\n', result.size() - 2) + 1),
            std::to_string(geteuid()) + "\n");
  EXPECT_EQ(dir_.ReadFile("locked"), "old");
}

struct KeyCase {
  const char* name;
  const char* modes;     // what the program switches on first
  const char* expected;  // od's rendering of what arrived
};

class HarnessKeyTest : public HarnessTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HarnessKeyTest, TypesKeysAsATerminalDoes) {
  // Raw mode delivers keys unchanged, so Return arrives as 0d. dd stops after 11 bytes, the sum of
  // the keys sent below: 1 + 3 + 2 + 1 + 3 + 1.
  ASSERT_TRUE(StartShell(std::string("stty raw -echo; printf '") + GetParam().modes +
                         "ready'; dd bs=1 count=11 2>/dev/null | od -An -tx1"));
  // Keys may be sent only after this, when stty has run and the cursor key mode has been written.
  ASSERT_TRUE(WaitForRow(1, "ready"));
  ASSERT_TRUE(term_.Send("\x1b"));
  ASSERT_TRUE(term_.PressKey(VTERM_KEY_DOWN));
  ASSERT_TRUE(term_.PressChar(U's', VTERM_MOD_ALT));
  ASSERT_TRUE(term_.PressKey(VTERM_KEY_ENTER));
  ASSERT_TRUE(term_.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))));
  ASSERT_TRUE(term_.PressKey(VTERM_KEY_ESCAPE));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  // The word "ready" fills columns 1 to 5, so the bytes printed by od are read from column 6.
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1, 6), GetParam().expected);
}

// Application mode changes Down from 1b 5b 42 to 1b 4f 42; F1 is 1b 4f 50 in both.
INSTANTIATE_TEST_SUITE_P(
    CursorKeyModes, HarnessKeyTest,
    ::testing::Values(KeyCase{"Normal", "", "1b 1b 5b 42 1b 73 0d 1b 4f 50 1b"},
                      KeyCase{"Application", "\\033[?1h", "1b 1b 4f 42 1b 73 0d 1b 4f 50 1b"}),
    CaseName());

TEST_F(HarnessTest, AnswersTheProgramsQueries) {
  // The script moves to row 2, column 3 and asks for the cursor's position. The answer must come
  // back as input, and its six bytes are what dd waits for.
  ASSERT_TRUE(StartShell(
      "stty raw -echo; printf '\\033[2;3H\\033[6n'; dd bs=1 count=6 2>/dev/null | od -An -tx1"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 2), "1b 5b 32 3b 33 52");  // ESC [ 2 ; 3 R
}

TEST_F(HarnessTest, ReadsTheModesTheProgramLeftTheTerminalIn) {
  ASSERT_TRUE(StartShell("printf a; read x; stty -icanon -echo; printf b; read x"));
  // Waiting for the letter pins down the moment: the modes are read before stty changes them, and
  // below, after it has.
  ASSERT_TRUE(WaitForRow(1, "a"));
  termios modes{};
  ASSERT_TRUE(term_.Modes(modes));
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ECHO);

  ASSERT_TRUE(term_.Send("\r"));
  // Echo is still on for the first Return, so it moves the cursor down and b lands on row 2.
  ASSERT_TRUE(WaitForRow(2, "b"));
  ASSERT_TRUE(term_.Modes(modes));
  EXPECT_FALSE(modes.c_lflag & ICANON);
  EXPECT_FALSE(modes.c_lflag & ECHO);
  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
}

TEST_F(HarnessTest, CountsWhatTheProgramWrites) {
  // Echo is switched off so that the Return sent later does not add to the counted output.
  ASSERT_TRUE(StartShell("stty -echo; printf 12345; read x; printf 678"));
  ASSERT_TRUE(WaitForRow(1, "12345"));
  const auto before = term_.OutputBytes();
  EXPECT_EQ(before, 5u);
  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  // A difference is checked here: 8 bytes in total less the first 5 leaves the 3 of "678".
  EXPECT_EQ(term_.OutputBytes() - before, 3u);
  EXPECT_EQ(term_.Transcript(), "12345678");
}

TEST_F(HarnessTest, WaitForGivesUpWhenTheProgramEnds) {
  ASSERT_TRUE(StartShell("printf something"));
  // Patience far beyond the test's time limit: only the end of the output can stop the wait.
  EXPECT_FALSE(term_.WaitFor([](const Emulator& screen) { return screen.AltScreen(); },
                             std::chrono::hours(1)));
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), "something");
  EXPECT_EQ(term_.WaitForExit().code, 0);
}

TEST_F(HarnessTest, WaitForGivesUpAtItsDeadline) {
  // The read keeps the program alive, so the 200 ms deadline is what ends this wait, and the
  // program must survive it.
  ASSERT_TRUE(StartShell("printf waiting; read x"));
  EXPECT_FALSE(term_.WaitFor([](const Emulator& screen) { return screen.AltScreen(); },
                             std::chrono::milliseconds(200)));
  EXPECT_TRUE(term_.Running());
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), "waiting");
}

TEST_F(HarnessTest, DumpShowsEveryRowAndItsColours) {
  // Colours one blank in column 6, then writes into the last cell of the screen, which must not
  // scroll the first row away.
  ASSERT_TRUE(StartShell("printf 'hello\\033[44m \\033[0m\\033[25;80Hz'"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  const std::string dump = term_.Screen().Dump();
  // Five letters, the coloured blank and 74 more blanks make up the 80 columns.
  EXPECT_NE(dump.find("  1 |hello " + std::string(74, ' ') + "|"), std::string::npos) << dump;
  EXPECT_NE(dump.find(" 25 |" + std::string(79, ' ') + "z|"), std::string::npos) << dump;
  // The dump shows row 1 a second time for colours, with a dot for a default cell and 4 for the
  // blue blank in column 6.
  EXPECT_NE(dump.find("  1 |.....4" + std::string(74, '.') + "|"), std::string::npos) << dump;
}

TEST_F(HarnessTest, FactsNameWhatTheScreenShowsInstead) {
  // Columns 1 to 3 are blue and column 4 red, column 5 is a plain blank, and the square and x
  // stand in 6 and 7.
  ASSERT_TRUE(StartShell("printf '\\033[44m   \\033[41m \\033[0m \\342\\226\\240x'"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  const Emulator& screen = term_.Screen();
  EXPECT_EQ(Problems(screen, {CellsOnBackground({1, 1, 3, 1}, 1), TextAt(6, 1, "\u25A0x"),
                              RowIs(1, "\u25A0x"), AltScreenIs(false), CursorVisibleIs(true)}),
            "");
  // Here each fact is false, and the report must hold one line for each in the order given. The bg
  // 1 in the first line is the palette's red, while DOS background 1 is blue, index 4.
  EXPECT_EQ(Problems(screen, {CellsOnBackground({1, 1, 5, 1}, 1), TextAt(5, 1, "ab"), RowIs(2, "x"),
                              AltScreenIs(true), CursorVisibleIs(false)}),
            "column 4 row 1 (U+20 fg -1 bg 1) is not on DOS background 1\n"
            "row 1 column 5: \" \u25A0\" instead of \"ab\"\n"
            "row 2: \"\" instead of \"x\"\n"
            "the normal screen is in use\n"
            "the cursor is visible\n");
}

TEST_F(HarnessTest, ScreenShowsWaitsForAScreenWrittenInParts) {
  // The pause leaves "one" alone on the row for a while, so a check made just once would fail.
  ASSERT_TRUE(StartShell("printf one; sleep 0.3; printf two; read x"));
  EXPECT_TRUE(ScreenShows({RowIs(1, "onetwo")}));
}

TEST_F(HarnessTest, ScreenShowsFailsWithWhatNeverCame) {
  ASSERT_TRUE(StartShell("printf one"));
  // The program ends without writing the text, and the failure message must carry the line that
  // the fact itself produced.
  const ::testing::AssertionResult result = ScreenShows({RowIs(1, "two")});
  EXPECT_FALSE(result);
  EXPECT_STREQ(result.message(), "the screen shows:\nrow 1: \"one\" instead of \"two\"\n");
}

TEST_F(HarnessTest, KeepsTheCursorHiddenAfterTheAlternateScreenAsXtermDoes) {
  // Unlike the earlier alternate screen test, this script leaves without showing the cursor again.
  ASSERT_TRUE(StartShell("printf '\\033[?1049h\\033[?25l\\033[?1049lx'"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  EXPECT_FALSE(term_.Screen().AltScreen());
  EXPECT_FALSE(term_.Screen().Cursor().visible);
}

// Output given in pieces, as separate reads would deliver it, and whether the cursor should be
// visible after the last.
struct CursorModeCase {
  const char* name;
  std::vector<std::string> chunks;
  bool visible;
};

class HarnessCursorModeTest : public ::testing::TestWithParam<CursorModeCase> {};

TEST_P(HarnessCursorModeTest, FollowsTheCursorVisibilityMode) {
  TerminalModes mode;
  for (const std::string& chunk : GetParam().chunks) mode.Feed(chunk);
  EXPECT_EQ(mode.Visible(), GetParam().visible);
}

// Mode 25 must be found as a second parameter and across chunks, but ?125h and a plain 25h without
// the question mark must not count as it. The reset literal is split because a hex escape would
// otherwise take in the letter c.
INSTANTIATE_TEST_SUITE_P(
    Sequences, HarnessCursorModeTest,
    ::testing::Values(CursorModeCase{"Untouched", {"text\x1b[1;1H\x1b[0m"}, true},
                      CursorModeCase{"Hidden", {"\x1b[?25l"}, false},
                      CursorModeCase{"HiddenThenShown", {"\x1b[?25l", "x\x1b[?12;25h"}, true},
                      CursorModeCase{"SplitAcrossReads", {"a\x1b", "[?2", "5l"}, false},
                      CursorModeCase{
                          "OtherModes", {"\x1b[?25l\x1b[?1049h\x1b[?125h\x1b[25h"}, false},
                      CursorModeCase{"FullReset",
                                     {"\x1b[?25l\x1b"
                                      "c"},
                                     true}),
    CaseName());

TEST(HarnessTerminalModes, FollowsPrivateModesKeypadAndScrollingRegion) {
  TerminalModes modes;
  EXPECT_TRUE(modes.Mode(7));
  EXPECT_FALSE(modes.Mode(1000));
  // The region sequence breaks off inside a number and must be joined to read 5;10, not 5;1
  // followed by stray text.
  modes.Feed("\x1b[?1000;1006h\x1b[?7l\x1b=\x1b[5;1");
  modes.Feed("0r");
  EXPECT_TRUE(modes.Mode(1000) && modes.Mode(1006));
  EXPECT_FALSE(modes.Mode(7));
  EXPECT_TRUE(modes.KeypadApplication());
  EXPECT_FALSE(modes.WholeScreenScrolls());
  modes.Feed("\x1b[?1006l\x1b>\x1b[1;25r");
  // Switching off 1006 must leave 1000 as it was, though one sequence switched on both.
  EXPECT_TRUE(modes.Mode(1000));
  EXPECT_FALSE(modes.Mode(1006));
  EXPECT_FALSE(modes.KeypadApplication());
  EXPECT_TRUE(modes.WholeScreenScrolls());
  // A region sequence without numbers lifts the limits set just before it.
  modes.Feed("\x1b[5;10r\x1b[r");
  EXPECT_TRUE(modes.WholeScreenScrolls());
}

// xterm keeps the shape across the alternate screen, as it keeps the cursor's visibility.
TEST(HarnessTerminalModes, FollowsTheCursorStyle) {
  TerminalModes modes;
  EXPECT_EQ(modes.CursorStyle(), 0);
  modes.Feed("\x1b[?1049h\x1b[6 q\x1b[?1049l");
  EXPECT_EQ(modes.CursorStyle(), 6);
  modes.Feed("\x1b[2 ");
  modes.Feed("q");
  EXPECT_EQ(modes.CursorStyle(), 2);
  modes.Feed("\x1b[ q");
  EXPECT_EQ(modes.CursorStyle(), 0);
  modes.Feed(
      "\x1b[4 q\x1b"
      "c");
  EXPECT_EQ(modes.CursorStyle(), 0);
}

TEST(HarnessPlainRun, GivesNoTerminalAtAll) {
  const TempDir dir;
  ProgramOptions options;
  options.dir = dir.Path();
  options.program = "/bin/sh";
  // Each exit code names the check that went wrong: 4 for a terminal as input, 5 for one as
  // output, 6 if /dev/tty opens. Reaching 3 means that none was found.
  options.args = {"-c",
                  "printf out; printf err >&2; test -t 0 && exit 4; test -t 1 && exit 5; "
                  "(: </dev/tty) 2>/dev/null && exit 6; exit 3"};
  const PlainRun run = RunWithoutTerminal(options, std::chrono::steady_clock::now() + kPatience);
  // Standard output and standard error are expected in one string, in the order written.
  EXPECT_EQ(run.output, "outerr");
  EXPECT_EQ(run.status.code, 3);
}

TEST(HarnessTempDir, IsOpenToAllAndGoesAwayWithItsFiles) {
  std::filesystem::path path;
  {
    // The inner block ends the directory's life, so the last check can look at the path after the
    // destructor has run.
    const TempDir dir;
    path = dir.Path();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::all);
    // The name b is written before a to show that the listing is sorted. A read-only file must not
    // stop the removal either.
    ASSERT_TRUE(dir.WriteFile("b", "xyz", std::filesystem::perms(0444)));
    ASSERT_TRUE(dir.WriteFile("a", ""));
    EXPECT_EQ(dir.ReadFile("b"), "xyz");
    EXPECT_EQ(std::filesystem::status(path / "b").permissions(), std::filesystem::perms(0444));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a", "b"}));
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kor::e2e
