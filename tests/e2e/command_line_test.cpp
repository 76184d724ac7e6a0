// --help and --version answer with or without a terminal and never take over the screen; an
// unknown option, a bad value or a stray argument ends with its message and 2. Good options,
// from KORTOOLS_OPTIONS and the command line, start the full screen.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/plain_run.h"

namespace kor::e2e {
namespace {

constexpr int kExitUsage = 2;

struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  std::string firstLine;
  std::string environment = "";  // KORTOOLS_OPTIONS, set when not empty
};

const std::string kUsageLine =
    "Usage: kortools [--pause=WHEN] [--log=FILE] [--mouse] [--direct-terminal]";

const ArgumentsCase kCases[] = {
    {"Version", {"--version"}, 0, std::string("kortools ") + KORTOOLS_PROJECT_VERSION},
    {"ShortVersion", {"-V"}, 0, std::string("kortools ") + KORTOOLS_PROJECT_VERSION},
    {"Help", {"--help"}, 0, kUsageLine},
    {"ShortHelp", {"-h"}, 0, kUsageLine},
    {"HelpDespiteTheEnvironment", {"--help"}, 0, kUsageLine, "--bogus"},
    {"Unknown", {"--bogus"}, kExitUsage, "kortools: unknown option '--bogus'"},
    {"TwoOptions", {"--help", "--version"}, kExitUsage, kUsageLine},
    {"BadPause",
     {"--pause=sometimes"},
     kExitUsage,
     "kortools: --pause takes never, failure or always"},
    {"EmptyLog", {"--log="}, kExitUsage, "kortools: --log takes the name of a file"},
    {"EnvironmentUnknown",
     {"--pause=always"},
     kExitUsage,
     "kortools: KORTOOLS_OPTIONS: unknown option '--bogus'",
     "--mouse --bogus"},
};

std::string Plain(std::string output) {
  std::erase(output, '\r');  // a terminal's line discipline turns \n into \r\n
  return output;
}

class CommandLineTest : public TerminalTest, public ::testing::WithParamInterface<ArgumentsCase> {
 protected:
  // Shared by both tests, so a case must answer alike with and without a terminal.
  void ExpectAnswer(const ExitStatus& status, const std::string& output) {
    EXPECT_TRUE(status.ended);
    EXPECT_EQ(status.code, GetParam().code);
    // With no newline in the output, find gives npos and the whole of it is compared. The wording
    // of later lines is not checked, only shown on failure.
    EXPECT_EQ(output.substr(0, output.find('\n')), GetParam().firstLine) << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << "an escape sequence in: " << output;
    EXPECT_TRUE(std::filesystem::is_empty(dir_.Path())) << "the program left a file behind";
  }

  ProgramOptions CaseOptions() const {
    ProgramOptions options = Options();
    options.args = GetParam().args;
    if (!GetParam().environment.empty()) options.env["KORTOOLS_OPTIONS"] = GetParam().environment;
    return options;
  }
};

TEST_P(CommandLineTest, AnswersWithoutATerminal) {
  const ProgramOptions options = CaseOptions();
  const PlainRun run = RunWithoutTerminal(options, Soon());
  ExpectAnswer(run.status, run.output);
}

TEST_P(CommandLineTest, AnswersInATerminalWithoutTakingTheScreen) {
  ASSERT_TRUE(term_.Start(CaseOptions()));
  const ExitStatus status = term_.WaitForExit();
  ExpectAnswer(status, Plain(term_.Transcript()));
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases), CaseName());

class OptionsStartTest : public TerminalTest {};

TEST_F(OptionsStartTest, GoodOptionsStartTheFullScreen) {
  ProgramOptions options = Options();
  options.args = {"--pause=failure", "--mouse", "--direct-terminal"};
  options.env["KORTOOLS_OPTIONS"] = "--pause=always --log=runs.log";
  ASSERT_TRUE(term_.Start(options));
  EXPECT_TRUE(ScreenShows({AltScreenIs(true), TextAt(1, 2, "  File   KorUtils   Mail ")}));
  ASSERT_TRUE(term_.Send("\x1b"));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, 0);
}

}  // namespace
}  // namespace kor::e2e
