// The results of runs as the program runner gives them, for the tests of what follows a run.
#pragma once

#include <cstdint>

#include "sys/program_runner.h"

namespace kor::test {

// KORMAIL.EXE -scan, ended with exitCode or by signal after ms milliseconds.
inline RunResult Ended(int exitCode, int signal, std::int64_t ms = 0) {
  RunResult result;
  result.call = {"KORMAIL.EXE", {"-scan"}};
  result.exitCode = exitCode;
  result.signal = signal;
  result.durationMs = ms;
  return result;
}

// BASEPAK.EXE, which could not be started: status is the DOS error number.
inline RunResult NotStarted(std::int16_t status = 2) {
  RunResult result;
  result.call = {"BASEPAK.EXE", {}};
  result.startStatus = status;
  return result;
}

}  // namespace kor::test
