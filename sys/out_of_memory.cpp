#include "sys/out_of_memory.h"

#include <unistd.h>

#include <string_view>

#include "sys/exit_codes.h"
#include "sys/fatal_cleanup.h"

namespace kor {
namespace {

struct OutOfMemoryState {
  void (*restore)() = nullptr;
  int resultScopes = 0;
};

OutOfMemoryState outOfMemoryModule;

}  // namespace

void SetOutOfMemoryRestore(void (*restore)()) {
  outOfMemoryModule.restore = restore;
}

// Nothing here may allocate: there is nothing left to allocate with.
void EndForWantOfMemory() {
  RunFatalCleanups();
  if (outOfMemoryModule.restore) outOfMemoryModule.restore();
  const std::string_view line = kOutOfMemoryLine;
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
    // Nowhere to say it: the exit code still does.
  }
  _exit(kExitOutOfMemory);
}

ShortageIsAResult::ShortageIsAResult() {
  ++outOfMemoryModule.resultScopes;
}

ShortageIsAResult::~ShortageIsAResult() {
  --outOfMemoryModule.resultScopes;
}

bool ShortageIsAResult::Now() {
  return outOfMemoryModule.resultScopes > 0;
}

}  // namespace kor
