#include "sys/clock.h"

#include <chrono>
#include <ctime>
#include <thread>
#include <utility>

namespace kor {
namespace {

ClockReading SystemWallClock() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  // Nanoseconds are cut down to hundredths, not rounded: 987,654,321 gives 98.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

// Steps of the wall clock (summer time, a corrected date) never reach this one.
std::int64_t SystemMonotonic() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so the product is computed in 64 bits. 2 s and 345,678,901 ns give
  // 2345.
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
}

void SystemSleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct ClockModule {
  WallClockSource wall = SystemWallClock;
  MonotonicSource monotonic = SystemMonotonic;
  SleepFunction sleep = SystemSleep;
} clockModule;

}  // namespace

ClockReading ClockNow() {
  return clockModule.wall();
}
std::int64_t MonotonicMs() {
  return clockModule.monotonic();
}
void SleepMs(int milliseconds) {
  clockModule.sleep(milliseconds);
}

void ClockSetSources(WallClockSource wall, MonotonicSource monotonic, SleepFunction sleep) {
  clockModule.wall = wall ? std::move(wall) : SystemWallClock;
  clockModule.monotonic = monotonic ? std::move(monotonic) : SystemMonotonic;
  clockModule.sleep = sleep ? std::move(sleep) : SystemSleep;
}

}  // namespace kor
