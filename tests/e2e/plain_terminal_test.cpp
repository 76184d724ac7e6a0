// Terminals without an alternate screen, and with padding in their descriptions: at the end
// the console reads as it would have, the start-up line and then the farewell line, and no
// padding is ever written as text.
#include <string>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/kortools_screen.h"
#include "tests/e2e/screen_checks.h"

namespace kor::e2e {
namespace {

struct PlainTerminal {
  const char* name;
  const char* term;
};

class PlainTerminalTest : public TerminalTest,
                          public ::testing::WithParamInterface<PlainTerminal> {};

TEST_P(PlainTerminalTest, LeavesTheStartUpLineAndTheFarewellAlone) {
  ProgramOptions options = Options();
  options.env["TERM"] = GetParam().term;
  ASSERT_TRUE(term_.Start(options));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);

  std::vector<ScreenFact> facts = {RowIs(1, std::string(kLoaderLine)),
                                   RowIs(2, std::string(kFarewellLine))};
  for (int row = 3; row <= kTermRows; ++row) facts.push_back(RowIs(row, ""));
  EXPECT_TRUE(ScreenShows(facts));
  EXPECT_EQ(term_.Transcript().find("$<"), std::string::npos) << "padding written as text";
}

INSTANTIATE_TEST_SUITE_P(Terminals, PlainTerminalTest,
                         ::testing::Values(PlainTerminal{"LinuxConsole", "linux"},
                                           PlainTerminal{"Vt100", "vt100"},
                                           PlainTerminal{"Vt102", "vt102"}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
