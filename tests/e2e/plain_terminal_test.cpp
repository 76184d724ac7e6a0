// Terminals without an alternate screen, with one switched off (GNU screen's altscreen off,
// tmux's alternate-screen off: the description has one, the terminal ignores it), and with
// padding in their descriptions: however the program ends, the console reads as it would
// have, the start-up line and then the line the end writes, and no padding is ever written as
// text.
#include <csignal>
#include <string>
#include <tuple>

#include "sys/exit_codes.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_checks.h"
#include "ui/screen/cp437.h"

namespace kor::e2e {
namespace {

struct PlainTerminal {
  const char* name;
  const char* term;
  bool alternateScreenOff = false;
};

struct Ending {
  const char* name;
  const char* keys;  // typed at the menu; null: the signal ends it
  int signal;
  int exitCode;
  std::string lastLine;  // under the start-up line; empty for none
};

const Ending kEndings[] = {
    {"Esc", "\x1b", 0, kExitNormal, "\u25A0 Normal termination - thanks for using KorTools v1.00"},
    {"CtrlBreak", "\x1c", 0, kExitBreak, Cp437ToUtf8(kBreakLine)},
    {"Terminated", nullptr, SIGTERM, -1, ""},
};

using PlainCase = std::tuple<PlainTerminal, Ending>;

class PlainTerminalTest : public TerminalTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(PlainTerminalTest, LeavesTheStartUpLineAndTheLastLineAlone) {
  const auto& [terminal, ending] = GetParam();
  ProgramOptions options = Options();
  options.env["TERM"] = terminal.term;
  if (terminal.alternateScreenOff) term_.SwitchAlternateScreenOff();
  ASSERT_TRUE(term_.Start(options));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  if (ending.keys != nullptr) {
    ASSERT_TRUE(term_.Send(ending.keys));
  } else {
    ASSERT_TRUE(term_.Signal(ending.signal));
  }
  const ExitStatus status = term_.WaitForExit();
  EXPECT_EQ(status.code, ending.exitCode) << ::testing::PrintToString(status);
  EXPECT_EQ(status.signal, ending.signal) << ::testing::PrintToString(status);

  std::vector<ScreenFact> facts = {RowIs(1, std::string(kLoaderLine)), RowIs(2, ending.lastLine)};
  for (int row = 3; row <= kTermRows; ++row) facts.push_back(RowIs(row, ""));
  EXPECT_TRUE(ScreenShows(facts));
  EXPECT_EQ(term_.Transcript().find("$<"), std::string::npos) << "padding written as text";
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, PlainTerminalTest,
    ::testing::Combine(
        ::testing::Values(PlainTerminal{"LinuxConsole", "linux"}, PlainTerminal{"Vt100", "vt100"},
                          PlainTerminal{"Vt102", "vt102"},
                          PlainTerminal{"ScreenAltScreenOff", "screen", true},
                          PlainTerminal{"TmuxAltScreenOff", "tmux-256color", true},
                          PlainTerminal{"XtermAltScreenOff", "xterm-256color", true}),
        ::testing::ValuesIn(kEndings)),
    [](const ::testing::TestParamInfo<PlainCase>& param) {
      return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
    });

}  // namespace
}  // namespace kor::e2e
