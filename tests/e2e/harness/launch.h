// What a program started by the end-to-end tests gets (its file, arguments, working
// directory and a controlled environment) and how it ended.
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/system_call_pause.h"

namespace kor::e2e {

// The kortools binary of this build.
std::string KortoolsBinary();

// TERM=xterm-256color, LANG and LC_ALL C.UTF-8 and a plain PATH; nothing of the test's own
// environment leaks in but KORTOOLS_E2E_OPTIONS, given to the program as KORTOOLS_OPTIONS
// (the same cases run once more that way with --direct-terminal).
std::map<std::string, std::string> DefaultEnvironment();
// This run gives every child the real terminal (--direct-terminal).
bool DirectTerminalRun();

struct ProgramOptions {
  std::string program = KortoolsBinary();
  std::vector<std::string> args;
  std::map<std::string, std::string> env = DefaultEnvironment();
  std::filesystem::path dir;  // working directory
  // Without root's power to pass file permission checks, so they hold as for any user. Root
  // keeps its identity, so this works wherever the build tree and the test directory lie.
  bool unprivileged = false;
  std::optional<rlim_t> fileSizeLimit;  // in bytes, soft and hard
  std::optional<rlim_t> openFileLimit;  // descriptors, soft and hard
  // Standard input or output on this descriptor (another terminal) instead of the terminal.
  std::optional<int> input;
  std::optional<int> output;
  const test::SystemCallPause* pause = nullptr;  // held at that system call
};

struct ExitStatus {
  bool ended = false;  // false: still running at the deadline
  int code = -1;       // exit code; -1 when a signal ended it
  int signal = 0;
};

ExitStatus FromWaitStatus(int status);
void PrintTo(const ExitStatus& status, std::ostream* os);

// argv and envp are built before the fork, so the child calls only async-signal-safe
// functions between fork and exec.
class ExecPlan {
 public:
  explicit ExecPlan(const ProgramOptions& options);
  ExecPlan(const ExecPlan&) = delete;
  ExecPlan& operator=(const ExecPlan&) = delete;

  // In the child: enters the working directory, drops the privileges if asked, execs the
  // program.
  [[noreturn]] void Exec() const;

 private:
  std::string program_;
  std::string dir_;
  bool unprivileged_;
  std::optional<rlim_t> fileSizeLimit_;
  std::optional<rlim_t> openFileLimit_;
  std::optional<int> input_;
  std::optional<int> output_;
  const test::SystemCallPause* pause_;
  std::vector<std::string> strings_;
  std::vector<char*> argv_;
  std::vector<char*> envp_;
};

}  // namespace kor::e2e
