// Holding a child process inside one system call, so that a test can act (send a signal, say)
// at exactly that moment: the child stops at its first call of that number and waits there
// until a signal ends the wait.
#pragma once

#include <chrono>

namespace kor::test {

class SystemCallPause {
 public:
  explicit SystemCallPause(long number);
  ~SystemCallPause();
  SystemCallPause(const SystemCallPause&) = delete;
  SystemCallPause& operator=(const SystemCallPause&) = delete;

  // In the child, between fork and exec (only system calls): from now on every call of the
  // number waits. False when the kernel refuses.
  bool InstallInChild() const;
  // In the parent: true once the child is held in the call, false at the deadline.
  bool WaitForTheCall(std::chrono::milliseconds patience);

 private:
  long number_;
  int sockets_[2] = {-1, -1};  // the child sends the filter's listener from [1] to [0]
  int listener_ = -1;
};

}  // namespace kor::test
