// Running a program with no terminal at all: standard input from /dev/null, standard output
// and error into one pipe, and no controlling terminal it could open.
#pragma once

#include <string>

#include "tests/e2e/harness/launch.h"
#include "tests/e2e/harness/pty_process.h"

namespace kor::e2e {

struct PlainRun {
  std::string output;  // standard output and error as written, interleaved
  ExitStatus status;
};

PlainRun RunWithoutTerminal(const ProgramOptions& options, Deadline deadline);

}  // namespace kor::e2e
