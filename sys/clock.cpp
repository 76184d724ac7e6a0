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
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::int64_t SystemMonotonic() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemSleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

struct ClockModule {
  WallClockSource wall = SystemWallClock;
  MonotonicSource monotonic = SystemMonotonic;
  SleepFunction sleep = SystemSleep;
} state;

}  // namespace

ClockReading ClockNow() {
  return state.wall();
}
std::int64_t MonotonicMs() {
  return state.monotonic();
}
void SleepMs(int milliseconds) {
  state.sleep(milliseconds);
}

void ClockSetSources(WallClockSource wall, MonotonicSource monotonic, SleepFunction sleep) {
  state.wall = wall ? std::move(wall) : SystemWallClock;
  state.monotonic = monotonic ? std::move(monotonic) : SystemMonotonic;
  state.sleep = sleep ? std::move(sleep) : SystemSleep;
}

}  // namespace kor
