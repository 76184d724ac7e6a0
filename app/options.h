// The program's options beyond the menu itself. Every one is off by default, and without them
// the program behaves exactly as it always has.
#pragma once

#include <string>

namespace kor {

enum class PauseAfterRun { kNever, kFailure, kAlways };

struct Options {
  PauseAfterRun pause = PauseAfterRun::kNever;
  std::string logPath;  // empty: no log
  bool mouse = false;
  bool directTerminal = false;
};

// The options of this run: set once by main, before the full screen, and read by whatever
// needs one.
const Options& ProgramOptions();
void SetProgramOptions(const Options& options);

}  // namespace kor
