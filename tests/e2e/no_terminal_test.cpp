// Without a usable terminal the program says why in one plain line and ends with 120,
// writing no escape sequence.
#include <algorithm>
#include <string>

#include "sys/exit_codes.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/plain_run.h"

namespace kor::e2e {
namespace {

class NoTerminalTest : public TerminalTest {
 protected:
  // One non-empty line ended by a line break, of printable text only.
  static void ExpectOnePlainLine(std::string output) {
    std::erase(output, '\r');  // the terminal's line discipline turns \n into \r\n
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.back(), '\n') << output;
    EXPECT_GT(output.size(), 1u);
    const bool plain = std::all_of(output.begin(), output.end(), [](char c) {
      return c == '\n' || static_cast<unsigned char>(c) >= 0x20;
    });
    EXPECT_TRUE(plain) << "control characters in: " << ::testing::PrintToString(output);
  }
};

TEST_F(NoTerminalTest, WithoutATerminalSaysSoInOneLine) {
  const PlainRun run = RunWithoutTerminal(Options(), Soon());
  EXPECT_TRUE(run.status.ended);
  EXPECT_EQ(run.status.code, kExitNoTerminal);
  ExpectOnePlainLine(run.output);
}

struct UnusableTerm {
  const char* name;
  const char* term;  // nullptr: TERM is not set at all
};

class UnusableTermTest : public NoTerminalTest,
                         public ::testing::WithParamInterface<UnusableTerm> {};

TEST_P(UnusableTermTest, SaysSoInOneLine) {
  ProgramOptions options = Options();
  if (GetParam().term) {
    options.env["TERM"] = GetParam().term;
  } else {
    options.env.erase("TERM");
  }
  ASSERT_TRUE(term_.Start(options));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, kExitNoTerminal);
  ExpectOnePlainLine(term_.Transcript());
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
}

INSTANTIATE_TEST_SUITE_P(Terms, UnusableTermTest,
                         ::testing::Values(UnusableTerm{"Unknown", "nonexistent-term"},
                                           UnusableTerm{"Unset", nullptr}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
