#include "app/run_pause.h"

#include <algorithm>
#include <cstdio>

#include "app/run_log.h"

namespace kor {

bool PausesAfter(PauseAfterRun when, const RunResult& result, bool shell) {
  if (shell || result.startStatus != 0) return false;
  switch (when) {
    case PauseAfterRun::kNever:
      return false;
    case PauseAfterRun::kFailure:
      return result.Failed();
    case PauseAfterRun::kAlways:
      return true;
  }
  return false;
}

std::string RunDuration(std::int64_t milliseconds) {
  const long long tenths = (std::max<std::int64_t>(milliseconds, 0) + 50) / 100;
  const long long seconds = tenths / 10;
  char text[48];
  if (seconds < 60) {
    std::snprintf(text, sizeof text, "%lld.%lld s", seconds, tenths % 10);
  } else if (seconds < 3600) {
    std::snprintf(text, sizeof text, "%lld min %lld s", seconds / 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %lld min", seconds / 3600, seconds / 60 % 60);
  }
  return text;
}

std::string PauseLine(const RunResult& result) {
  std::string line = CommandWords(result.call);
  if (result.signal != 0) {
    line += " was ended by signal " + SignalNumberAndName(result.signal);
  } else {
    line += " ended with exit code " + std::to_string(result.exitCode);
  }
  return line + " after " + RunDuration(result.durationMs) + ". Press a key to return to KorTools.";
}

void PauseAfterChild(const RunResult& result, bool shell, const HoldForKey& hold) {
  if (hold && PausesAfter(ProgramOptions().pause, result, shell)) hold(PauseLine(result));
}

}  // namespace kor
