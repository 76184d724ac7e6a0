// Runs a child program and waits for it, the way the utilities and the command shell are
// started: no shell ever sees the command line.
#pragma once

#include <cstdint>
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

// Empty or viaShell: the command interpreter named by COMSPEC, with "/C " and the command line
// as its tail (no tail for an empty line). Otherwise the text before the first blank is the
// program and the rest, from that blank, the tail. Program and tail are each cut to 127
// characters; the tail is split at blanks and tabs into the arguments.
ProgramCall ParseCommandLine(std::string_view commandLine, bool viaShell);

// 0 when the child was started and has ended (its own exit code is not reported), else the DOS
// number of the failed start (2 not found, 5 access denied, 8 not enough memory, 11 bad format,
// ...). Ctrl-C and Ctrl-\ typed while the child runs are the child's, not ours.
std::int16_t RunProgram(std::string_view commandLine, bool viaShell);

}  // namespace kor
