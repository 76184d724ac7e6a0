/*
 * Runs a program to its end without a terminal and collects what it prints. The child gets
 * /dev/null as input and one pipe for both outputs, then leaves the session and executes the plan.
 * The parent drains the pipe until it closes or the deadline passes, and then reaps the child.
 */
#include "tests/e2e/harness/plain_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace kor::e2e {
namespace {

int MillisecondsLeft(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // A passed deadline gives 0, so poll returns at once; a negative timeout would make it wait
  // forever.
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Everything the program writes, until it closes the pipe or the deadline passes.
bool Drain(int fd, Deadline deadline, std::string& out) {
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int count = poll(&ready, 1, MillisecondsLeft(deadline));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    // A read of 0 bytes means that no writer is left, which is the only successful end.
    if (got <= 0) return got == 0;
    out.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

PlainRun RunWithoutTerminal(const ProgramOptions& options, Deadline deadline) {
  PlainRun run;
  const ExecPlan plan(options);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, STDIN_FILENO) < 0 || dup2(pipeFds[1], STDOUT_FILENO) < 0 ||
        dup2(pipeFds[1], STDERR_FILENO) < 0) {
      _exit(127);
    }
    for (int fd : {null, pipeFds[0], pipeFds[1]}) {
      // The duplicates are enough, so the originals are closed. A descriptor that is itself 0, 1
      // or 2 must stay open, as it now serves as a standard stream.
      if (fd > STDERR_FILENO) close(fd);
    }
    setsid();  // no controlling terminal, so /dev/tty cannot be opened either
    plan.Exec();
  }
  // While the parent held a write end, the read in Drain would never see the end of the output.
  close(pipeFds[1]);
  if (pid < 0) {
    close(pipeFds[0]);
    return run;
  }
  const bool closed = Drain(pipeFds[0], deadline, run.output);
  close(pipeFds[0]);
  // After a missed deadline the child is killed so that waitpid can return. Its status is then
  // left out, and the result reads as still running.
  if (!closed) kill(pid, SIGKILL);
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && closed) run.status = FromWaitStatus(status);
  return run;
}

}  // namespace kor::e2e
