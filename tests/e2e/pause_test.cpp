// --pause: after a utility, its output stays up with a line saying how it ended, until a key
// that the menu never sees; the shell and a failed start never pause.
#include <filesystem>
#include <regex>
#include <string>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kKorEd = 1;  // KORED.EXE in the KorUtils pull-down, hot letter k
constexpr int kKorFile = 5;

class PauseTest : public MenuTest {
 protected:
  ProgramOptions PauseOptions(const std::string& when) const {
    ProgramOptions options = Options();
    if (!when.empty()) options.args = {"--pause=" + when};
    options.env["COMSPEC"] = (dir_.Path() / "shell").string();
    return options;
  }
  void MakeScript(const std::string& name, const std::string& body) const {
    ASSERT_TRUE(dir_.WriteFile(name, "#!/bin/sh\n" + body, fs::perms(0755)));
  }
  // Runs KORED.EXE (or KORFILE.EXE, with its switches) from the KorUtils pull-down.
  ::testing::AssertionResult Choose(int item) {
    if (auto opened = OpenFromTheBar(KorUtilsPullDown()); !opened) return opened;
    if (!Press(Char(item == kKorEd ? U'k' : U'o'))) {
      return ::testing::AssertionFailure() << "key not sent";
    }
    return ::testing::AssertionSuccess();
  }
  // The menu is back with `item` highlighted, and the next key is the menu's: Down moves on.
  ::testing::AssertionResult MenuTakesTheNextKey(int item) {
    if (auto back = ScreenShows({MenuShows(KorUtilsPullDown(), item)}); !back) return back;
    if (!Press(kDown)) return ::testing::AssertionFailure() << "key not sent";
    return ScreenShows({MenuShows(KorUtilsPullDown(), item + 1)});
  }
};

// The line from `row` on (it may wrap onto the next row), in the terminal's own colours:
// the command and outcome given, then the time and the prompt.
ScreenFact PauseLineAt(int row, const std::string& commandAndOutcome) {
  return [row, commandAndOutcome](const Emulator& screen) -> std::string {
    const std::string text = screen.RowText(row) + TrimmedRow(screen, row + 1);
    const std::regex line(std::regex_replace(commandAndOutcome, std::regex(R"([().])"), R"(\$&)") +
                          R"( after \d+\.\d s\. Press a key to return to KorTools\. *)");
    if (!std::regex_match(text, line)) {
      return "rows " + std::to_string(row) + " and " + std::to_string(row + 1) + " read \"" + text +
             "\", not the line of \"" + commandAndOutcome + "\"";
    }
    for (int col = 1; col <= kTermCols; ++col) {
      const TermCell cell = screen.CellAt(col, row);
      if (cell.fg != kDefaultColour || cell.bg != kDefaultColour || cell.reverse) {
        return "the line is not in the terminal's own colours at column " + std::to_string(col);
      }
    }
    return {};
  };
}

struct OutcomeCase {
  const char* name;
  const char* when;
  int item;
  const char* script;
  std::string line;  // empty: no pause
};

const OutcomeCase kOutcomeCases[] = {
    {"FailureAfterExit3", "failure", kKorEd, "echo scanned\nexit 3\n",
     "KORED.EXE ended with exit code 3"},
    {"FailureAfterExit0", "failure", kKorEd, "echo scanned\nexit 0\n", ""},
    {"FailureAfterASignal", "failure", kKorEd, "echo scanned\nkill -SEGV $$\n",
     "KORED.EXE was ended by signal 11 (Segmentation fault)"},
    {"AlwaysAfterExit0", "always", kKorFile, "echo scanned\nexit 0\n",
     "KORFILE.EXE -pack -sort -update ended with exit code 0"},
    {"NeverAfterExit3", "never", kKorEd, "echo scanned\nexit 3\n", ""},
    {"NoOptionAfterExit3", "", kKorEd, "echo scanned\nexit 3\n", ""},
};

class PauseOutcomeTest : public PauseTest, public ::testing::WithParamInterface<OutcomeCase> {};

// Esc would close the pull-down: it ends the pause and nothing else.
TEST_P(PauseOutcomeTest, PausesWhenTheOptionAsksAndTheKeyIsThePauses) {
  const OutcomeCase& c = GetParam();
  MakeScript(c.item == kKorEd ? "KORED.EXE" : "KORFILE.EXE", c.script);
  ASSERT_TRUE(StartAtTheBar(PauseOptions(c.when)));
  ASSERT_TRUE(Choose(c.item));
  if (c.line.empty()) {
    EXPECT_TRUE(MenuTakesTheNextKey(c.item));
    return;
  }
  ASSERT_TRUE(ScreenShows({RowIs(1, "scanned"), RowIs(2, ""), PauseLineAt(3, c.line)}));
  ASSERT_TRUE(Press(kEsc));
  EXPECT_TRUE(MenuTakesTheNextKey(c.item));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PauseOutcomeTest, ::testing::ValuesIn(kOutcomeCases),
                         CaseName());

class PauseTerminalTest : public PauseTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PauseTerminalTest, TheOutputAndTheLineStayUpUntilAKey) {
  MakeScript("KORED.EXE", "echo 'first line'\necho 'second line'\nexit 3\n");
  ProgramOptions options = PauseOptions("failure");
  options.env["TERM"] = GetParam();
  ASSERT_TRUE(term_.Start(options));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown));
  ASSERT_TRUE(Press(Char(KorUtilsPullDown().barHotLetter)));
  ASSERT_TRUE(ScreenShows({MenuTextShows(KorUtilsPullDown(), 0)}));
  ASSERT_TRUE(Press(Char(U'k')));
  ASSERT_TRUE(ScreenShows({RowIs(1, "first line"), RowIs(2, "second line"), RowIs(3, ""),
                           PauseLineAt(4, "KORED.EXE ended with exit code 3")}));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({MenuTextShows(KorUtilsPullDown(), kKorEd)}));
  ASSERT_TRUE(Press(kDown));
  EXPECT_TRUE(ScreenShows({MenuTextShows(KorUtilsPullDown(), kKorEd + 1)}));
}

INSTANTIATE_TEST_SUITE_P(Terminals, PauseTerminalTest,
                         ::testing::Values("xterm-256color", "screen", "tmux-256color", "linux",
                                           "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                           return std::regex_replace(param.param, std::regex("[^A-Za-z0-9]"), "");
                         });

// Ctrl-C is a key like any other: it ends the pause, not the program.
TEST_F(PauseTest, CtrlCEndsThePauseOnly) {
  MakeScript("KORED.EXE", "exit 1\n");
  ASSERT_TRUE(StartAtTheBar(PauseOptions("failure")));
  ASSERT_TRUE(Choose(kKorEd));
  ASSERT_TRUE(ScreenShows({PauseLineAt(2, "KORED.EXE ended with exit code 1")}));
  ASSERT_TRUE(term_.Send("\x03"));
  EXPECT_TRUE(MenuTakesTheNextKey(kKorEd));
}

// A key typed while the utility runs is the utility's; the pause waits for one of its own.
TEST_F(PauseTest, AKeyTypedWhileTheUtilityRunsDoesNotEndThePause) {
  MakeScript("KORED.EXE", "echo running\nwhile [ ! -e go ]; do sleep 0.01; done\nexit 3\n");
  ASSERT_TRUE(StartAtTheBar(PauseOptions("failure")));
  ASSERT_TRUE(Choose(kKorEd));
  ASSERT_TRUE(ScreenShows({RowIs(1, "running")}));
  ASSERT_TRUE(term_.Send("x"));
  ASSERT_TRUE(dir_.WriteFile("go", ""));
  ASSERT_TRUE(ScreenShows({PauseLineAt(3, "KORED.EXE ended with exit code 3")}));
  ASSERT_TRUE(Press(kDown));  // ends the pause: the menu comes back where it was
  EXPECT_TRUE(MenuTakesTheNextKey(kKorEd));
}

TEST_F(PauseTest, TheShellNeverPauses) {
  MakeScript("shell", "echo 'in the shell'\nread line\nexit 1\n");
  ASSERT_TRUE(StartAtTheBar(PauseOptions("always")));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({RowIs(3, "in the shell")}));
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  EXPECT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
}

TEST_F(PauseTest, AFailedStartShowsItsErrorWindowAndDoesNotPause) {
  ASSERT_TRUE(StartAtTheBar(PauseOptions("always")));
  ASSERT_TRUE(Choose(kKorEd));
  ASSERT_TRUE(ScreenShows({TextAt(37, 10, " Error "), TextAt(32, 13, "\"File not found\"")}));
  ASSERT_TRUE(Press(Char(U'x')));
  EXPECT_TRUE(MenuTakesTheNextKey(kKorEd));
}

}  // namespace
}  // namespace kor::e2e
