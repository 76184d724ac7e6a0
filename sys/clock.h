// Time for the whole program, from replaceable sources so that tests set the clock instead
// of sleeping.
#pragma once

#include <cstdint>
#include <functional>

namespace kor {

struct ClockReading {
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

using WallClockSource = std::function<ClockReading()>;
using MonotonicSource = std::function<std::int64_t()>;
using SleepFunction = std::function<void(int milliseconds)>;

// The local time of day with hundredths.
ClockReading ClockNow();
// Milliseconds from an arbitrary start that never goes backwards.
std::int64_t MonotonicMs();
void SleepMs(int milliseconds);

// Empty functions put the system's own back.
void ClockSetSources(WallClockSource wall, MonotonicSource monotonic, SleepFunction sleep);

}  // namespace kor
