/*
 * Takes the listed capabilities away in two steps: from the bounding set when running as root,
 * then from the caller's own sets.
 */
#include "tests/support/permission_overrides.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace kor::test {
namespace {

constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER, CAP_CHOWN,
                              CAP_FSETID};

}  // namespace

bool DropPermissionOverrides() {
  // Root regains every capability of the bounding set on exec, so they leave that set too.
  for (const int capability : kOverrides) {
    // Dropping from the bounding set needs CAP_SETPCAP, which an ordinary user normally lacks.
    if (geteuid() == 0 && prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) return false;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct sets[_LINUX_CAPABILITY_U32S_3]{};
  if (syscall(SYS_capget, &header, sets) != 0) return false;
  for (const int capability : kOverrides) {
    // The 64 bits lie in two 32-bit words: CAP_DAC_READ_SEARCH, number 2, is bit 2 of sets[0].
    const auto bit = 1U << (capability % 32);
    __user_cap_data_struct& set = sets[capability / 32];
    set.effective &= ~bit;
    set.permitted &= ~bit;
    set.inheritable &= ~bit;
  }
  return syscall(SYS_capset, &header, sets) == 0;
}

}  // namespace kor::test
