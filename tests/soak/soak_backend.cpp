#include "tests/soak/soak_backend.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "sys/clock.h"

namespace kor::soak {
namespace {

constexpr std::int64_t kDayMs = 86'400'000;
// Looking for a key this often in a row without ever waiting would spin for ever.
constexpr int kLookLimit = 100'000;

ClockReading Reading(std::int64_t ms) {
  const auto part = [ms](std::int64_t unit, std::int64_t range) {
    return static_cast<int>(ms % kDayMs / unit % range);
  };
  return {part(3'600'000, 24), part(60'000, 60), part(1000, 60), part(10, 100)};
}

}  // namespace

SoakBackend::SoakBackend(std::int64_t startMs) : now_(startMs), nextKeyAt_(startMs) {
  ClockSetSources([this] { return Reading(now_); }, [this] { return now_; },
                  [this](int ms) { Pass(now_ + std::max(ms, 0)); });
}

// The sources hold this object's address, so they must go before it does.
SoakBackend::~SoakBackend() {
  ClockSetSources(nullptr, nullptr, nullptr);
}

bool SoakBackend::WaitKey(int timeoutMs) {
  if (PendingKeys() > 0 || stuck_) return true;
  if (now_ >= nextKeyAt_) {
    Deliver();
    return true;
  }
  if (timeoutMs == 0) return LookWithoutWaiting();
  looks_ = 0;
  ++timedWaits_;
  if (waitingAfterKey_ && onWait_) onWait_();
  waitingAfterKey_ = false;
  Pass(timeoutMs < 0 ? nextKeyAt_ : std::min(now_ + timeoutMs, nextKeyAt_));
  if (now_ < nextKeyAt_) return false;
  Deliver();
  return true;
}

void SoakBackend::Pass(std::int64_t until) {
  if (until > deadline_) {
    now_ = deadline_;
    throw SimulatedTimeUp{deadline_};
  }
  now_ = until;
}

void SoakBackend::Deliver() {
  const NextKey next = source_ ? source_() : NextKey{};
  PushKeys({next.key});
  nextKeyAt_ = now_ + next.gapMs;
  waitingAfterKey_ = true;
}

bool SoakBackend::LookWithoutWaiting() {
  if (++looks_ < kLookLimit) return false;
  ADD_FAILURE() << "the program looks for keys again and again without waiting";
  stuck_ = true;
  return true;
}

}  // namespace kor::soak
