// Runs a child program and waits for it, the way the utilities and the command shell are
// started: no shell ever sees the command line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kor {

// What a command line starts: the program file, used literally (relative to the current
// directory, no search path, no extension added), and its arguments.
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;
};

// Turns an argument from the caller's characters into the bytes the child reads.
using ArgumentEncoding = std::string (*)(std::string_view argument);

// Empty or viaShell: the command interpreter named by COMSPEC, or when that is unset or empty
// by SHELL, else /bin/sh (a name without a slash is looked up on PATH; not found there, the
// program is empty), with "/C " and the command line as its tail (no tail for an empty line).
// Otherwise the text before the first blank is the program and the rest, from that blank, the tail.
// Program and tail are each cut to 127 characters. NUL bytes, which no argument can carry, are
// dropped from the tail; it is then split at blanks and tabs into the arguments, each passed
// through encode when one is given.
ProgramCall ParseCommandLine(std::string_view commandLine, bool viaShell,
                             ArgumentEncoding encode = nullptr);

// How a run went.
struct RunResult {
  ProgramCall call;              // what was started, or tried
  std::int16_t startStatus = 0;  // 0: started and ended; else the DOS number of the failed start
  int exitCode = 0;              // the child's own, when it exited
  int signal = 0;                // the signal that ended it; 0 when it exited
  std::int64_t durationMs = 0;   // from the start to the end, on the monotonic clock

  bool Failed() const { return startStatus != 0 || exitCode != 0 || signal != 0; }
};

// Once a child has ended, with its output still up: whoever ran it shows a line below that
// output and returns after the next key.
using HoldForKey = std::function<void(std::string_view line)>;
// What the caller does then (empty hold after a failed start: there is no output).
using AfterRun = std::function<void(const RunResult& result, const HoldForKey& hold)>;

// Starts the program of the command line (as ParseCommandLine gives it) and waits until it
// has ended. A failed start gives the DOS number (2 not found, 5 access denied, 8 not enough
// memory, 11 bad format, ...). Ctrl-C and Ctrl-\ typed while the child runs are the child's,
// not ours.
RunResult RunProgram(std::string_view commandLine, bool viaShell,
                     ArgumentEncoding encode = nullptr);

// Returns once the child RunProgram waits for has stopped or ended, at once when there is none.
// For a stop of the whole job: the program stops only after its child, so that the shell never
// takes the terminal while the child can still read from it. Safe in a signal handler.
void WaitUntilTheChildStops();

}  // namespace kor
