/*
 * Swaps the sources behind ClockNow, MonotonicMs and SleepMs for fixed ones, then passes empty
 * functions and checks the readings by range only.
 */
#include "sys/clock.h"

#include <gtest/gtest.h>

namespace kor {
namespace {

TEST(ClockTest, SourcesCanBeReplacedAndPutBack) {
  int slept = 0;
  ClockSetSources(
      [] {
        return ClockReading{22, 32, 23, 50};
      },
      [] { return std::int64_t{42}; }, [&](int ms) { slept += ms; });
  EXPECT_EQ(ClockNow().hour, 22);
  EXPECT_EQ(ClockNow().hundredths, 50);
  EXPECT_EQ(MonotonicMs(), 42);
  SleepMs(15);
  EXPECT_EQ(slept, 15);
  // The recording sleep holds a reference to slept, so it must not outlive this test.
  ClockSetSources({}, {}, {});
  const ClockReading now = ClockNow();
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
  EXPECT_LT(now.hundredths, 100);
  const std::int64_t a = MonotonicMs();
  EXPECT_GE(MonotonicMs(), a);
}

}  // namespace
}  // namespace kor
