// What a shortage of memory does. Where a component has an answer for it (its allocations run
// as ShortageIsAResult), the allocation fails and the component answers; anywhere else the
// program ends at once: the terminal given back, a pending save's temporary file removed, one
// line, kExitOutOfMemory. The program's allocator (app/allocator.cpp) asks which, so the
// libraries beneath it never see an allocation fail either.
#pragma once

namespace kor {

// The way back to a usable terminal: only async-signal-safe calls, no allocation.
void SetOutOfMemoryRestore(void (*restore)());

[[noreturn]] void EndForWantOfMemory();

// Allocations in its scope fail as results (a null pointer, std::bad_alloc).
class ShortageIsAResult {
 public:
  ShortageIsAResult();
  ~ShortageIsAResult();
  ShortageIsAResult(const ShortageIsAResult&) = delete;
  ShortageIsAResult& operator=(const ShortageIsAResult&) = delete;

  static bool Now();
};

}  // namespace kor
