// How much of one core kortools uses while it waits at its menu: starts it in the
// pseudo-terminal, waits for the background, then reads its CPU time from /proc over an idle
// spell. Run by hand, not by ctest:  kortools_idle_cpu [seconds] [path/to/kortools]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/pty_terminal.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace kor::e2e;
using kor::test::TempDir;

// utime + stime in clock ticks, fields 14 and 15 of /proc/<pid>/stat. The name in field 2
// may hold blanks, so counting starts after its closing parenthesis.
std::optional<long long> CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  const auto nameEnd = stat.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(stat.substr(nameEnd + 1));
  std::string skipped;
  for (int field = 3; field < 14; ++field) fields >> skipped;
  long long user = 0;
  long long system = 0;
  if (!(fields >> user >> system)) return std::nullopt;
  return user + system;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  if (seconds <= 0) {
    std::fprintf(stderr, "Usage: %s [seconds] [kortools]\n", argv[0]);
    return 2;
  }
  const TempDir dir;
  ProgramOptions options;
  options.dir = dir.Path();
  if (argc > 2) options.program = argv[2];

  PtyTerminal term;
  if (!term.Start(options) || !term.WaitFor(BackgroundShown)) {
    std::fprintf(stderr, "the background never appeared\n%s", term.Screen().Dump().c_str());
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const auto ticksBefore = CpuTicks(term.Pid());
  const auto bytesBefore = term.OutputBytes();
  term.PumpFor(std::chrono::seconds(seconds));
  const auto ticksAfter = CpuTicks(term.Pid());
  const std::chrono::duration<double> spell = std::chrono::steady_clock::now() - start;
  if (!ticksBefore || !ticksAfter) {
    std::fprintf(stderr, "cannot read /proc/%d/stat\n", static_cast<int>(term.Pid()));
    return 1;
  }
  const double cpuSeconds =
      static_cast<double>(*ticksAfter - *ticksBefore) / static_cast<double>(sysconf(_SC_CLK_TCK));
  std::printf("kortools idle: %.1f %% of one core (%.2f s of CPU in %.1f s), %llu bytes written\n",
              100.0 * cpuSeconds / spell.count(), cpuSeconds, spell.count(),
              static_cast<unsigned long long>(term.OutputBytes() - bytesBefore));
  term.Send("\x1b");
  term.WaitForExit();
  return 0;
}
