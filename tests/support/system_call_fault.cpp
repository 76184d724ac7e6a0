/*
 * Builds a seccomp filter from the fault's fields and installs it; a matching call gets the fault,
 * the others go through.
 */
#include "tests/support/system_call_fault.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>

#include <bit>
#include <cstddef>

namespace kor::test {
namespace {

// The low half of a 64-bit argument.
constexpr std::uint32_t ThirdArgumentOffset() {
  // The filter loads 32 bits at a time; the third argument starts 16 bytes into args, its low half
  // four bytes later on big-endian machines.
  return offsetof(seccomp_data, args) + 2 * sizeof(std::uint64_t) +
         (std::endian::native == std::endian::little ? 0 : sizeof(std::uint32_t));
}

}  // namespace

bool InjectSystemCallFault(const SystemCallFault& fault) {
  const std::uint32_t action =
      fault.errnoValue != 0
          ? SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(fault.errnoValue) & SECCOMP_RET_DATA)
          : SECCOMP_RET_TRAP;
  const std::uint32_t argument = fault.thirdArgument.value_or(0);
  const std::uint8_t argumentJump = fault.thirdArgument ? 0 : 2;  // no argument: straight on
  // Another call number jumps four ahead to the final allow; an argumentJump of 2 skips the load
  // and the comparison of the argument and lands on the action.
  sock_filter program[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(fault.number), 0, 4),
      BPF_JUMP(BPF_JMP | BPF_JA, argumentJump, 0, 0),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ThirdArgumentOffset()),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, argument, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, action),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{sizeof program / sizeof program[0], program};
  // Without no_new_privs the kernel refuses a filter from a process lacking CAP_SYS_ADMIN.
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace kor::test
