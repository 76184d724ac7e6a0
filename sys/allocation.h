// Allocations that fail as results instead of exceptions, and a budget that tests set to make
// a module's allocations fail after a given number, to prove its failure paths.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "sys/out_of_memory.h"

namespace kor {

class AllocationBudget {
 public:
  static constexpr int kUnlimited = -1;

  void Limit(int count) { left_ = count; }
  // False once the budget is spent; an unlimited budget never is.
  bool Take() {
    if (left_ == 0) return false;
    if (left_ > 0) --left_;
    return true;
  }

 private:
  int left_ = kUnlimited;
};

// Runs allocate, which returns nothing or false when it got no memory; false when it did not
// succeed or ran out of memory.
template <typename Allocate>
bool TryAllocate(Allocate&& allocate) {
  const ShortageIsAResult asResult;
  try {
    if constexpr (std::is_void_v<std::invoke_result_t<Allocate>>) {
      std::forward<Allocate>(allocate)();
      return true;
    } else {
      return static_cast<bool>(std::forward<Allocate>(allocate)());
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace kor
