// The base of the end-to-end fixtures: a fresh directory per case, the terminal, and the
// emulator's screen printed when a case fails.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness/launch.h"
#include "tests/e2e/harness/pty_terminal.h"
#include "tests/e2e/harness/screen_checks.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace kor::e2e {

using test::TempDir;

using test::CaseName;

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // KorTools in this case's directory, with the default environment.
  ProgramOptions Options() const;
  // Waits until every fact holds; fails with those that still do not at the deadline.
  ::testing::AssertionResult ScreenShows(const std::vector<ScreenFact>& facts);
  // The deadline of a wait that starts now.
  static Deadline Soon() { return std::chrono::steady_clock::now() + kPatience; }

  TempDir dir_;
  PtyTerminal term_;
};

}  // namespace kor::e2e
