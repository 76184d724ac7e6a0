// Runs a utility or the shell on a terminal of the program's own: the child's output goes
// into an emulator, and only the program's painter writes to the real terminal, which stays
// in the full screen throughout. Keys typed go to the child as its modes ask.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "sys/program_runner.h"

namespace kor {

// Runs the command line as RunProgram does and returns how it went, the child's screen
// starting cleared with startText written on it. after comes once the child has ended (or
// failed to start), its last screen still up; its hold adds the line below the child's output,
// as the child's own terminal would show it, and waits for a key. Nullopt, with nothing run,
// where no terminal can be had for the child (no real terminal in the full screen, no
// pseudo-terminal): the caller lends the real one.
std::optional<RunResult> HostProgram(std::string_view commandLine, bool viaShell,
                                     ArgumentEncoding encode, std::string_view startText,
                                     const AfterRun& after);

}  // namespace kor
