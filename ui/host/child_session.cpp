#include "ui/host/child_session.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

extern char** environ;

namespace kor {
namespace {

// What the program handles for itself is the default again; what it ignores stays ignored
// but for the signals it ignores only while a child runs (the keyboard's, a file too large).
void DefaultSignals() {
  struct sigaction current {};
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigaction(signalNumber, nullptr, &current) != 0) continue;
    const bool keptIgnored = current.sa_handler == SIG_IGN && signalNumber != SIGINT &&
                             signalNumber != SIGQUIT && signalNumber != SIGXFSZ;
    if (!keptIgnored) std::signal(signalNumber, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void WriteError(int fd, int error) {
  if (write(fd, &error, sizeof error) < 0) {
    // The program has gone: nobody to tell.
  }
}

[[noreturn]] void Exec(const ProgramCall& call, int errorPipe) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(call.program.c_str()));
  for (const std::string& argument : call.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execve(call.program.c_str(), argv.data(), environ);
  WriteError(errorPipe, errno);
  _exit(127);
}

// In the foreground of the terminal before the exec, so that it reads as soon as it runs.
void TakeForeground() {
  std::signal(SIGTTOU, SIG_IGN);
  setpgid(0, 0);
  tcsetpgrp(STDIN_FILENO, getpid());
  std::signal(SIGTTOU, SIG_DFL);
}

// Ends as the child ended: the same exit code, or the same signal (without a core of its own).
[[noreturn]] void EndAs(int status) {
  if (WIFSIGNALED(status)) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

[[noreturn]] void Lead(pid_t child) {
  for (;;) {
    int status = 0;
    if (waitpid(child, &status, WUNTRACED) < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    if (!WIFSTOPPED(status)) EndAs(status);
    raise(SIGSTOP);  // until the program continues the run
    tcsetpgrp(STDIN_FILENO, child);
    kill(-child, SIGCONT);
  }
}

[[noreturn]] void RunLeader(const ProgramCall& call, const char* terminal, int master,
                            int errorPipe) {
  close(master);
  DefaultSignals();
  setsid();
  const int fd = open(terminal, O_RDWR);  // the session's controlling terminal from here
  if (fd < 0) {
    WriteError(errorPipe, errno);
    _exit(127);
  }
  for (int target = 0; target < 3; ++target) dup2(fd, target);
  if (fd > 2) close(fd);
  std::signal(SIGTTOU, SIG_IGN);  // for tcsetpgrp from a group in the background
  const pid_t child = fork();
  if (child < 0) {
    WriteError(errorPipe, errno);
    _exit(127);
  }
  if (child == 0) {
    TakeForeground();
    Exec(call, errorPipe);
  }
  setpgid(child, child);
  close(errorPipe);
  Lead(child);
}

}  // namespace

SessionStart StartChildSession(const ProgramCall& call, const char* terminal, int master) {
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return {0, errno};
  const pid_t leader = fork();
  if (leader < 0) {
    const int error = errno;
    close(errorPipe[0]);
    close(errorPipe[1]);
    return {0, error};
  }
  if (leader == 0) {
    close(errorPipe[0]);
    RunLeader(call, terminal, master, errorPipe[1]);
  }
  close(errorPipe[1]);
  int error = 0;
  ssize_t count = 0;
  while ((count = read(errorPipe[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  close(errorPipe[0]);
  if (count != sizeof error) return {leader, 0};
  int status = 0;
  while (waitpid(leader, &status, 0) < 0 && errno == EINTR) {
  }
  return {0, error};
}

}  // namespace kor
