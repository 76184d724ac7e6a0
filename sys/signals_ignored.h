// Signals ignored for a scope; their old dispositions come back at its end.
#pragma once

#include <csignal>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kor {

// Dispositions belong to the whole process, so nested scopes must end in reverse order for the
// outermost saved state to come back last.
class SignalsIgnored {
 public:
  explicit SignalsIgnored(std::initializer_list<int> signalNumbers) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // A number given twice would save SIG_IGN as its old disposition, and the destructor, going in
    // list order, would leave it ignored.
    for (const int signalNumber : signalNumbers) {
      struct sigaction old {};
      sigaction(signalNumber, &ignore, &old);
      old_.emplace_back(signalNumber, old);
    }
  }
  ~SignalsIgnored() {
    for (const auto& [signalNumber, old] : old_) sigaction(signalNumber, &old, nullptr);
  }
  SignalsIgnored(const SignalsIgnored&) = delete;
  SignalsIgnored& operator=(const SignalsIgnored&) = delete;

 private:
  std::vector<std::pair<int, struct sigaction>> old_;
};

}  // namespace kor
