/*
 * Checks that a case has a directory, waits for facts about the screen and names those that are
 * missing, and prints the screen of a failed case.
 */
#include "tests/e2e/e2e_fixture.h"

#include <iostream>

namespace kor::e2e {

void TerminalTest::SetUp() {
  ASSERT_FALSE(dir_.Path().empty()) << "no temporary directory";
}

void TerminalTest::TearDown() {
  if (HasFailure()) std::cout << term_.Screen().Dump() << std::flush;
}

ProgramOptions TerminalTest::Options() const {
  ProgramOptions options;
  options.dir = dir_.Path();
  return options;
}

::testing::AssertionResult TerminalTest::ScreenShows(const std::vector<ScreenFact>& facts) {
  // The wait's result is not used: the facts are judged again below, because the failure message
  // needs the list of problems.
  term_.WaitFor([&facts](const Emulator& screen) { return Problems(screen, facts).empty(); });
  const std::string problems = Problems(term_.Screen(), facts);
  if (problems.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen shows:\n" << problems;
}

}  // namespace kor::e2e
