// The memory backend in simulated time: time passes only while the program waits for a key,
// and the next key comes when the moment chosen for it is reached, so hours of use, idle
// minutes and the screen saver take no time at all.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "tests/support/memory_backend.h"

namespace kor::soak {

struct NextKey {
  Key key = kKeyEsc;
  std::int64_t gapMs = 0;  // from this key until the next one
};

// Thrown out of the program when simulated time passes the watchdog's deadline: a program that
// no key ends, or that passes time without waiting for keys, would keep the run going for ever.
struct SimulatedTimeUp {
  std::int64_t deadlineMs;
};

class SoakBackend : public test::MemoryBackend {
 public:
  // Called when a key is due; it sees the screen as the program left it.
  using KeySource = std::function<NextKey()>;
  // Called when the program begins to wait after a key: the screen it waits on.
  using WaitHook = std::function<void()>;

  // The clock starts at startMs after midnight of the first day.
  explicit SoakBackend(std::int64_t startMs);
  ~SoakBackend() override;
  SoakBackend(const SoakBackend&) = delete;
  SoakBackend& operator=(const SoakBackend&) = delete;

  void SetKeySource(KeySource source) { source_ = std::move(source); }
  void SetWaitHook(WaitHook hook) { onWait_ = std::move(hook); }
  std::int64_t Now() const { return now_; }
  std::int64_t TimedWaits() const { return timedWaits_; }
  // Past this moment, waiting for a key or sleeping throws SimulatedTimeUp.
  void SetDeadline(std::int64_t ms) { deadline_ = ms; }

  bool WaitKey(int timeoutMs) override;

 private:
  void Deliver();
  bool LookWithoutWaiting();
  void Pass(std::int64_t until);

  std::int64_t now_;
  std::int64_t nextKeyAt_;
  std::int64_t deadline_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t timedWaits_ = 0;
  int looks_ = 0;
  bool stuck_ = false;
  bool waitingAfterKey_ = false;
  KeySource source_;
  WaitHook onWait_;
};

}  // namespace kor::soak
