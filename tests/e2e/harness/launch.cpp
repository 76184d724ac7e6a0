#include "tests/e2e/harness/launch.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "tests/support/permission_overrides.h"
#include "tests/support/temp_dir.h"

namespace kor::e2e {
namespace {

[[noreturn]] void ChildFails(const char* what) {
  // The reason is taken before the writes, which could change errno. _exit is used so that the
  // child does not flush the parent's copied stdio buffers or run its exit handlers.
  const char* reason = std::strerror(errno);
  for (const char* part : {"e2e harness: ", what, ": ", reason, "\n"}) {
    if (write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
  }
  _exit(127);
}

// A test runner may ignore or block signals; the program must get the usual ones.
void RestoreSignals() {
  // Ignored signals and the blocked mask both survive an exec, so each has to be reset here.
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) {
    std::signal(sig, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

void Limit(int resource, std::optional<rlim_t> value, const char* what) {
  if (!value) return;
  const rlimit limit{*value, *value};
  if (setrlimit(resource, &limit) != 0) ChildFails(what);
}

// libvterm 0.1.4 loses the last character written after a repeat (REP, CSI b) that reaches
// the right margin, and curses uses REP for runs of one character under xterm-256color. The
// tests' xterm-256color is therefore the real entry less rep, compiled once per test run.
class TerminfoWithoutRepeat {
 public:
  TerminfoWithoutRepeat() {
    if (made_.Path().empty()) return;
    const std::string command =
        "infocmp -x xterm-256color | sed -e 's/\\brep=[^,]*,//' | "
        "tic -x -o " +
        made_.Path().string() + " - >/dev/null 2>&1";
    if (std::system(command.c_str()) == 0) dir_ = made_.Path().string();
  }
  const std::string& Dir() const { return dir_; }

 private:
  const test::TempDir made_{std::filesystem::perms::owner_all};
  std::string dir_;  // empty when the entry could not be compiled
};

}  // namespace

std::string KortoolsBinary() {
  return KORTOOLS_BINARY;
}

bool DirectTerminalRun() {
  const char* options = std::getenv("KORTOOLS_E2E_OPTIONS");
  return options != nullptr &&
         std::string_view(options).find("--direct-terminal") != std::string_view::npos;
}

std::map<std::string, std::string> DefaultEnvironment() {
  std::map<std::string, std::string> env = {{"TERM", "xterm-256color"},
                                            {"LANG", "C.UTF-8"},
                                            {"LC_ALL", "C.UTF-8"},
                                            {"PATH", "/usr/local/bin:/usr/bin:/bin"}};
  if (const char* options = std::getenv("KORTOOLS_E2E_OPTIONS")) env["KORTOOLS_OPTIONS"] = options;
  static const TerminfoWithoutRepeat terminfo;
  if (!terminfo.Dir().empty()) {
    env["TERMINFO_DIRS"] = terminfo.Dir() + ":/etc/terminfo:/lib/terminfo:/usr/share/terminfo";
  }
  return env;
}

// An exit with 3 gives {true, 3, 0}, and a kill by SIGKILL gives {true, -1, 9}. A status that is
// neither, such as a stop, counts as not ended.
ExitStatus FromWaitStatus(int status) {
  if (WIFEXITED(status)) return {true, WEXITSTATUS(status), 0};
  if (WIFSIGNALED(status)) return {true, -1, WTERMSIG(status)};
  return {};
}

void PrintTo(const ExitStatus& status, std::ostream* os) {
  if (!status.ended) {
    *os << "still running";
  } else if (status.signal != 0) {
    *os << "killed by signal " << status.signal << " (" << strsignal(status.signal) << ")";
  } else {
    *os << "exit code " << status.code;
  }
}

ExecPlan::ExecPlan(const ProgramOptions& options)
    : program_(options.program),
      dir_(options.dir.string()),
      unprivileged_(options.unprivileged),
      fileSizeLimit_(options.fileSizeLimit),
      openFileLimit_(options.openFileLimit),
      input_(options.input),
      output_(options.output),
      pause_(options.pause) {
  strings_.push_back(options.program);
  strings_.insert(strings_.end(), options.args.begin(), options.args.end());
  const std::size_t argc = strings_.size();
  for (const auto& [name, value] : options.env)
    strings_.push_back(std::string(name).append("=").append(value));
  for (std::size_t i = 0; i < strings_.size(); ++i) {
    (i < argc ? argv_ : envp_).push_back(strings_[i].data());
  }
  argv_.push_back(nullptr);
  envp_.push_back(nullptr);
}

void ExecPlan::Exec() const {
  if (chdir(dir_.c_str()) != 0) ChildFails("chdir");
  if (unprivileged_ && !test::DropPermissionOverrides()) ChildFails("dropping privileges");
  if (input_ && dup2(*input_, STDIN_FILENO) < 0) ChildFails("standard input");
  if (output_ && dup2(*output_, STDOUT_FILENO) < 0) ChildFails("standard output");
  Limit(RLIMIT_FSIZE, fileSizeLimit_, "limiting the file size");
  RestoreSignals();
  if (pause_ != nullptr && !pause_->InstallInChild()) ChildFails("holding a system call");
  // Last: the limit on descriptors may leave none for the steps before.
  Limit(RLIMIT_NOFILE, openFileLimit_, "limiting the open files");
  execve(program_.c_str(), argv_.data(), envp_.data());
  ChildFails(program_.c_str());
}

}  // namespace kor::e2e
