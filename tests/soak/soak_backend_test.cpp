// The soak's watchdog: a program stuck in simulated time is stopped at the deadline instead of
// keeping the run going for ever, and one that ends in time is left alone.
#include "tests/soak/soak_backend.h"

#include <gtest/gtest.h>

#include <functional>

#include "sys/clock.h"
#include "ui/screen/screen.h"

namespace kor::soak {
namespace {

constexpr std::int64_t kDeadlineMs = 60'000;
constexpr std::int64_t kGapMs = 500;
// Far more than the deadline leaves room for, so that a watchdog that never bites fails the
// test instead of hanging it.
constexpr int kEndless = 100'000;

void TakeKey() {
  while (!KeyPressed()) KeyWait(1000);
  ReadKey();
}

struct StuckCase {
  const char* name;
  std::function<void()> program;
  std::int64_t gapMs;  // between the keys
  bool stopped;
};

const StuckCase kCases[] = {
    {"throws every key away",
     [] {
       for (int i = 0; i < kEndless; ++i) TakeKey();
     },
     kGapMs, true},
    {"sleeps without waiting for keys",
     [] {
       for (int i = 0; i < kEndless; ++i) SleepMs(250);
     },
     kGapMs, true},
    {"waits for a key due after the deadline", [] { TakeKey(), TakeKey(); }, 2 * kDeadlineMs, true},
    {"ends after ten keys",
     [] {
       for (int i = 0; i < 10; ++i) TakeKey();
     },
     kGapMs, false},
};

TEST(SoakWatchdogTest, StopsOnlyAProgramStillRunningAtTheDeadline) {
  for (const StuckCase& stuck : kCases) {
    SCOPED_TRACE(stuck.name);
    SoakBackend backend(0);
    ScreenInit(&backend);
    backend.SetKeySource([&] { return NextKey{'x', stuck.gapMs}; });
    backend.SetDeadline(kDeadlineMs);
    bool stopped = false;
    try {
      stuck.program();
    } catch (const SimulatedTimeUp& up) {
      stopped = true;
      EXPECT_EQ(up.deadlineMs, kDeadlineMs);
    }
    EXPECT_EQ(stopped, stuck.stopped);
    if (stopped) {
      EXPECT_EQ(backend.Now(), kDeadlineMs);
    } else {
      EXPECT_LT(backend.Now(), kDeadlineMs);
    }
  }
}

}  // namespace
}  // namespace kor::soak
