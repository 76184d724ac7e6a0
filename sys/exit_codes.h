// How the program ends: its exit codes (a settings file that fails ends it with the DOS error
// number of sys/dos_error.h instead) and the console lines of the endings it reports itself.
#pragma once

#include <string_view>

namespace kor {

constexpr int kExitNormal = 0;
constexpr int kExitOverlayFailure = 1;  // also an entry screen that could not be built
constexpr int kExitUsage = 2;           // arguments the program does not take
constexpr int kExitNoTerminal = 120;
constexpr int kExitInputEnded = 121;
constexpr int kExitOutOfMemory = 122;
constexpr int kExitBreak = 130;

// In code page 437, as the console shows them.
constexpr std::string_view kBreakLine = "\xFE Program stopped by Ctrl-Break";
constexpr std::string_view kInputEndedLine = "\xFE Terminal input ended";
// Written as it stands, with nothing left to convert it with.
constexpr std::string_view kOutOfMemoryLine = "KorTools: out of memory\n";

}  // namespace kor
