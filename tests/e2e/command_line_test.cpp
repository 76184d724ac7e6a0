// --help and --version answer with or without a terminal and never take over the screen; any
// other arguments end with a usage line and 2.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/plain_run.h"

namespace kor::e2e {
namespace {

constexpr int kExitUsage = 2;

// One run and its expected end; firstLine is given without its newline.
struct ArgumentsCase {
  const char* name;
  std::vector<std::string> args;
  int code;
  std::string firstLine;
};

// The capital tells help from refusal: "Usage" goes with code 0, "usage" with 2. Two options that
// are valid alone are refused together.
const ArgumentsCase kCases[] = {
    {"Version", {"--version"}, 0, std::string("kortools ") + KORTOOLS_PROJECT_VERSION},
    {"Help", {"--help"}, 0, "Usage: kortools [--help | --version]"},
    {"Unknown", {"--bogus"}, kExitUsage, "usage: kortools [--help | --version]"},
    {"TwoOptions", {"--help", "--version"}, kExitUsage, "usage: kortools [--help | --version]"},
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
};

TEST_P(CommandLineTest, AnswersWithoutATerminal) {
  ProgramOptions options = Options();
  options.args = GetParam().args;
  const PlainRun run = RunWithoutTerminal(options, Soon());
  ExpectAnswer(run.status, run.output);
}

TEST_P(CommandLineTest, AnswersInATerminalWithoutTakingTheScreen) {
  ProgramOptions options = Options();
  options.args = GetParam().args;
  ASSERT_TRUE(term_.Start(options));
  const ExitStatus status = term_.WaitForExit();
  // Without Plain the first line would keep its \r and could not equal firstLine.
  ExpectAnswer(status, Plain(term_.Transcript()));
  // Asks about the whole run, since a screen that was switched and switched back would look normal
  // by now.
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace kor::e2e
