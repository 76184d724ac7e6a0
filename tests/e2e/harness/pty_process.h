// A program running on the slave side of a pseudo-terminal; the test holds the master.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>

#include "tests/e2e/harness/launch.h"

namespace kor::e2e {

using Deadline = std::chrono::steady_clock::time_point;

enum class ReadResult {
  Data,    // bytes were appended
  Quiet,   // nothing came within the timeout
  Closed,  // the program and everything it started have closed the terminal
};

class PtyProcess {
 public:
  PtyProcess() = default;
  ~PtyProcess();  // kills the program if it still runs
  PtyProcess(const PtyProcess&) = delete;
  PtyProcess& operator=(const PtyProcess&) = delete;

  bool Start(const ProgramOptions& options, int rows, int cols);
  bool Running() const { return pid_ > 0 && !status_.ended; }
  pid_t Pid() const { return pid_; }

  // At most `most` bytes.
  ReadResult Read(int timeoutMs, std::string& out, std::size_t most);
  bool Write(std::string_view bytes);
  bool Signal(int sig) const;
  // To the terminal's foreground process group: the job a shell runs in front.
  bool SignalForeground(int sig) const;
  // A new window size; the kernel tells the program with SIGWINCH.
  bool Resize(int rows, int cols) const;
  // Closes the master side, as a terminal that goes away does.
  void Hangup();
  // The terminal's modes as the program left them (the master reports the slave's).
  bool Modes(termios& modes) const;
  // Waits for the program to end, at most until the deadline.
  ExitStatus Reap(Deadline deadline);

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  ExitStatus status_;
};

}  // namespace kor::e2e
