#include "sys/fatal_cleanup.h"

#include <atomic>
#include <csignal>
#include <cstddef>

namespace kor {
namespace {

constexpr std::size_t kMostCleanups = 8;

// A handler reads only the slots below count, each filled before count grows past it.
struct FatalCleanups {
  void (*cleanups[kMostCleanups])() = {};
  volatile std::sig_atomic_t count = 0;
};

FatalCleanups fatalCleanupModule;

}  // namespace

void AddFatalCleanup(void (*cleanup)()) {
  const auto count = static_cast<std::size_t>(fatalCleanupModule.count);
  for (std::size_t i = 0; i < count; ++i) {
    if (fatalCleanupModule.cleanups[i] == cleanup) return;
  }
  if (count == kMostCleanups) return;
  fatalCleanupModule.cleanups[count] = cleanup;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  fatalCleanupModule.count = static_cast<std::sig_atomic_t>(count + 1);
}

void RunFatalCleanups() {
  for (auto i = static_cast<std::size_t>(fatalCleanupModule.count); i > 0; --i)
    fatalCleanupModule.cleanups[i - 1]();
}

}  // namespace kor
