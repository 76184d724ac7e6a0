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

OutOfMemoryState state;

}  // namespace

void SetOutOfMemoryRestore(void (*restore)()) {
  state.restore = restore;
}

// Nothing here may allocate: there is nothing left to allocate with.
void EndForWantOfMemory() {
  RunFatalCleanups();
  if (state.restore) state.restore();
  const std::string_view line = kOutOfMemoryLine;
  if (write(STDERR_FILENO, line.data(), line.size()) < 0) {
    // Nowhere to say it: the exit code still does.
  }
  _exit(kExitOutOfMemory);
}

ShortageIsAResult::ShortageIsAResult() {
  ++state.resultScopes;
}

ShortageIsAResult::~ShortageIsAResult() {
  --state.resultScopes;
}

bool ShortageIsAResult::Now() {
  return state.resultScopes > 0;
}

}  // namespace kor
