#include "tests/support/system_call_trap.h"

#include <signal.h>
#include <ucontext.h>

#include "tests/support/system_call_fault.h"

namespace kor::test {
namespace {

SystemCallAnswer trapAnswer = nullptr;

void Answer(int, siginfo_t*, void* context) {
  auto& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
  machine.gregs[REG_RAX] = trapAnswer(machine.gregs[REG_RDI]);
#elif defined(__aarch64__)
  machine.regs[0] = static_cast<unsigned long long>(trapAnswer(static_cast<long>(machine.regs[0])));
#endif
}

}  // namespace

bool TrapSystemCall([[maybe_unused]] long number, [[maybe_unused]] SystemCallAnswer answer) {
#if defined(__x86_64__) || defined(__aarch64__)
  trapAnswer = answer;
  struct sigaction action {};
  action.sa_sigaction = Answer;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  return sigaction(SIGSYS, &action, nullptr) == 0 && InjectSystemCallFault({number, {}, 0});
#else
  return false;
#endif
}

}  // namespace kor::test
