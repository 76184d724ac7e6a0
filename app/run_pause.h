// --pause: after a utility has ended, its output stays up with a line saying how it ended,
// until a key. Decided and worded here, whichever way the child ran; the way it ran holds the
// line below the child's output and takes the key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/options.h"
#include "sys/program_runner.h"

namespace kor {

// The shell never pauses (the operator has just left it), nor a failed start, which has its
// error window.
bool PausesAfter(PauseAfterRun when, const RunResult& result, bool shell);

// 2.4 s under a minute, 12 min 5 s under an hour, 2 h 3 min beyond.
std::string RunDuration(std::int64_t milliseconds);

// KORMAIL.EXE -scan ended with exit code 3 after 2.4 s. Press a key to return to KorTools.
std::string PauseLine(const RunResult& result);

// Once a child has ended, with its output still up: the line and the key when the program's
// --pause asks for them.
void PauseAfterChild(const RunResult& result, bool shell, const HoldForKey& hold);

}  // namespace kor
