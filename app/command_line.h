// The program's own options. --help and --version answer on standard output without a
// terminal; anything else on the command line is a usage error.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

#include "sys/exit_codes.h"

namespace kor {

// Answers the arguments after the program's name. Empty when there are none: the program
// runs on the full screen. Otherwise the exit code: 0 once the --help or --version text is
// written to out; kExitUsage after a one-line usage on err for any other arguments, or after
// a message on err when out could not be written.
std::optional<int> AnswerCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err);

}  // namespace kor
