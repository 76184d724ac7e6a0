/*
 * Starts a program on a pseudo-terminal and gives the test the master side: reading, writing,
 * signals, window size and modes. Start sets pid_ and master_, which the other methods rely on.
 * Reap stores the exit status, after which Running is false and the process is no longer
 * signalled. Hangup closes the master early, and the destructor cleans up whatever is left.
 */
#include "tests/e2e/harness/pty_process.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

namespace kor::e2e {
namespace {

constexpr auto kReapPoll = std::chrono::milliseconds(5);

}  // namespace

PtyProcess::~PtyProcess() {
  // Running is false once the program has been reaped, so a pid the system may have reused is not
  // killed.
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyProcess::Start(const ProgramOptions& options, int rows, int cols) {
  const ExecPlan plan(options);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  // The child has the slave as its standard streams and controlling terminal. Exec does not
  // return, so only the parent reaches the line that returns the result.
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) plan.Exec();
  return pid_ > 0;
}

ReadResult PtyProcess::Read(int timeoutMs, std::string& out, std::size_t most) {
  if (master_ < 0) return ReadResult::Closed;
  pollfd fd{master_, POLLIN, 0};
  const int ready = poll(&fd, 1, timeoutMs);
  // An interrupted poll counts as Quiet, so the caller can work out its remaining time and try
  // again.
  if (ready < 0) return errno == EINTR ? ReadResult::Quiet : ReadResult::Closed;
  if (ready == 0) return ReadResult::Quiet;
  char buffer[4096];
  const ssize_t got = read(master_, buffer, std::min(most, sizeof buffer));
  if (got > 0) {
    out.append(buffer, static_cast<std::size_t>(got));
    return ReadResult::Data;
  }
  // Linux reports EIO once the last slave descriptor is closed.
  return got < 0 && errno == EINTR ? ReadResult::Quiet : ReadResult::Closed;
}

bool PtyProcess::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take only part of the bytes, so the loop goes on with the rest. On failure a
    // first part may already have been sent.
    const ssize_t done = write(master_, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return true;
}

bool PtyProcess::Signal(int sig) const {
  return Running() && kill(pid_, sig) == 0;
}

bool PtyProcess::SignalForeground(int sig) const {
  const pid_t group = master_ >= 0 ? tcgetpgrp(master_) : -1;
  // A negative pid addresses a whole group. The check matters: a failed lookup of -1 would turn
  // into process 1, and 0 would mean the test's own group.
  return group > 0 && kill(-group, sig) == 0;
}

bool PtyProcess::Resize(int rows, int cols) const {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  return ioctl(master_, TIOCSWINSZ, &size) == 0;
}

void PtyProcess::Hangup() {
  if (master_ >= 0) close(master_);
  // Forgetting the descriptor keeps the destructor from closing a number that may since belong to
  // another file.
  master_ = -1;
}

bool PtyProcess::Modes(termios& modes) const {
  return tcgetattr(master_, &modes) == 0;
}

ExitStatus PtyProcess::Reap(Deadline deadline) {
  while (Running()) {
    int status = 0;
    // The program is looked at before the clock, so even a deadline already passed gets one check.
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      status_ = FromWaitStatus(status);
    } else if (done < 0 || std::chrono::steady_clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(kReapPoll);
    }
  }
  return status_;
}

}  // namespace kor::e2e
