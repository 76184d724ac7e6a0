// Faults injected into one system call, for a child process that has to show what the code
// does when that call fails or a signal arrives at that very moment. The fault stays for the
// rest of the process and whatever it executes.
#pragma once

#include <cstdint>
#include <optional>

namespace kor::test {

struct SystemCallFault {
  long number;                                 // SYS_write, SYS_fsync, ...
  std::optional<std::uint32_t> thirdArgument;  // only calls with this third argument
  int errnoValue = 0;                          // the call fails with it; 0: raises SIGSYS instead
};

// False when the kernel refuses the filter.
bool InjectSystemCallFault(const SystemCallFault& fault);

}  // namespace kor::test
