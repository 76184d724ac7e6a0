// The program's command line: --help and --version answer on standard output without a
// terminal; the options of app/options.h come from KORTOOLS_OPTIONS and then the arguments.
#pragma once

#include <cstdio>
#include <optional>
#include <span>

#include "app/options.h"
#include "sys/exit_codes.h"

namespace kor {

struct CommandLine {
  std::optional<int> exitCode;  // set: the program ends at once with it
  Options options;              // otherwise: the options to run the full screen with
};

// Reads the words of `environment` (KORTOOLS_OPTIONS, split at blanks; may be null), then
// the arguments after the program's name, which win. --help or --version (-h, -V) alone
// writes its text to out and gives 0 (or kExitUsage after a message on err when out cannot
// be written); any other fault gives kExitUsage after its message on err: an unknown option
// named with a pointer to --help, a bad value or a stray argument with the usage.
CommandLine ReadCommandLine(const char* environment, std::span<const char* const> args,
                            std::FILE* out, std::FILE* err);

}  // namespace kor
