#include "sys/program_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>

#include "sys/dos_error.h"

extern char** environ;

namespace kor {
namespace {

constexpr std::size_t kPartLimit = 127;

std::vector<std::string> SplitAtBlanks(std::string_view tail) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < tail.size()) {
    const std::size_t start = tail.find_first_not_of(" \t", i);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(tail.find_first_of(" \t", start), tail.size());
    words.emplace_back(tail.substr(start, end - start));
    i = end;
  }
  return words;
}

// The parent stays out of the keyboard's signals while the child has the terminal.
class SignalsForTheChild {
 public:
  SignalsForTheChild() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
  }
  ~SignalsForTheChild() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
  }
  SignalsForTheChild(const SignalsForTheChild&) = delete;
  SignalsForTheChild& operator=(const SignalsForTheChild&) = delete;

 private:
  struct sigaction interrupt_ {};
  struct sigaction quit_ {};
};

int Spawn(const ProgramCall& call, pid_t& pid) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(call.program.c_str()));
  for (const std::string& argument : call.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const int error =
      posix_spawn(&pid, call.program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

void WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

ProgramCall ParseCommandLine(std::string_view commandLine, bool viaShell) {
  std::string program;
  std::string tail;
  if (viaShell || commandLine.empty()) {
    const char* shell = std::getenv("COMSPEC");
    program = shell ? shell : "";
    if (!commandLine.empty()) tail = "/C " + std::string(commandLine);
  } else {
    const std::size_t blank = commandLine.find(' ');
    program = commandLine.substr(0, blank);
    if (blank != std::string_view::npos) tail = commandLine.substr(blank);
  }
  program.resize(std::min(program.size(), kPartLimit));
  tail.resize(std::min(tail.size(), kPartLimit));
  return {program, SplitAtBlanks(tail)};
}

std::int16_t RunProgram(std::string_view commandLine, bool viaShell) {
  const ProgramCall call = ParseCommandLine(commandLine, viaShell);
  if (call.program.empty()) return static_cast<std::int16_t>(DosErrorFromErrno(ENOENT));
  const SignalsForTheChild signals;
  pid_t pid = 0;
  if (const int error = Spawn(call, pid); error != 0) {
    return static_cast<std::int16_t>(DosErrorFromErrno(error));
  }
  WaitFor(pid);
  return 0;
}

}  // namespace kor
