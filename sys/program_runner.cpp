#include "sys/program_runner.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <utility>

#include "sys/clock.h"
#include "sys/dos_error.h"
#include "sys/search_path.h"
#include "sys/signals_ignored.h"

extern char** environ;

namespace kor {
namespace {

constexpr std::size_t kPartLimit = 127;

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// As a shell finds a command: the first executable file of that name in a directory of PATH
// (an empty entry is the current directory); failing that, the first file of that name, so
// that its start reports why it cannot run; failing that, nothing.
std::string FindOnPath(const std::string& name) {
  std::string notExecutable;
  for (const std::string& directory : SearchPathEntries()) {
    std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (IsRegularFile(candidate)) {
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
      if (notExecutable.empty()) notExecutable = candidate;
    }
  }
  return notExecutable;
}

// COMSPEC first; Linux shells do not set it, so SHELL and then /bin/sh stand in. A name
// without a slash is looked up on PATH.
std::string CommandInterpreter() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string name = value;
    return name.find('/') == std::string::npos ? FindOnPath(name) : name;
  }
  return "/bin/sh";
}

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
  // What the program ignores for itself is the child's to have as usual: the keyboard's
  // signals, and a file too large.
  for (int signalNumber : {SIGINT, SIGQUIT, SIGXFSZ}) sigaddset(&defaults, signalNumber);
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

// The child being waited for, 0 for none; read by a signal handler.
volatile std::sig_atomic_t runningChild = 0;

void WaitFor(pid_t pid, RunResult& result) {
  runningChild = pid;
  int status = 0;
  pid_t waited = 0;
  while ((waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
  }
  runningChild = 0;
  if (waited != pid) return;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
}

}  // namespace

ProgramCall ParseCommandLine(std::string_view commandLine, bool viaShell, ArgumentEncoding encode) {
  std::string program;
  std::string tail;
  if (viaShell || commandLine.empty()) {
    program = CommandInterpreter();
    if (!commandLine.empty()) tail = "/C " + std::string(commandLine);
  } else {
    const std::size_t blank = commandLine.find(' ');
    program = commandLine.substr(0, blank);
    if (blank != std::string_view::npos) tail = commandLine.substr(blank);
  }
  program.resize(std::min(program.size(), kPartLimit));
  tail.resize(std::min(tail.size(), kPartLimit));
  std::erase(tail, '\0');
  std::vector<std::string> arguments = SplitAtBlanks(tail);
  if (encode != nullptr) {
    for (std::string& argument : arguments) argument = encode(argument);
  }
  return {program, std::move(arguments)};
}

RunResult RunProgram(std::string_view commandLine, bool viaShell, ArgumentEncoding encode) {
  RunResult result;
  result.call = ParseCommandLine(commandLine, viaShell, encode);
  const std::int64_t start = MonotonicMs();
  int error = ENOENT;
  if (!result.call.program.empty()) {
    // The keyboard's signals are the child's while it has the terminal.
    const SignalsIgnored keyboardSignals({SIGINT, SIGQUIT});
    pid_t pid = 0;
    error = Spawn(result.call, pid);
    if (error == 0) WaitFor(pid, result);
  }
  if (error != 0) result.startStatus = static_cast<std::int16_t>(DosErrorFromErrno(error));
  result.durationMs = MonotonicMs() - start;
  return result;
}

void WaitUntilTheChildStops() {
  const pid_t child = runningChild;
  if (child <= 0) return;
  const int savedErrno = errno;
  siginfo_t info{};
  // WNOWAIT leaves the child's state to the waitpid of WaitFor.
  while (waitid(P_PID, static_cast<id_t>(child), &info, WSTOPPED | WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
  errno = savedErrno;
}

}  // namespace kor
