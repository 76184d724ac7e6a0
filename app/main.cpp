// KorTools: the utilities menu of the Korvan bulletin-board system.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/full_screen.h"
#include "app/launcher.h"
#include "app/options.h"
#include "app/run_log.h"
#include "app/settings.h"
#include "app/startup_report.h"
#include "sys/exit_codes.h"
#include "ui/components/components.h"
#include "ui/host/host.h"
#include "ui/screen/screen.h"
#include "ui/terminal/terminal_backend.h"

namespace {

// Serves both ways of failing to get a terminal: no backend at all, or a full screen refused
// later.
int NoTerminal(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return kor::kExitNoTerminal;
}

// Before the full screen, so that a log that cannot be written stops the program where the
// operator reads why.
bool OpenLog(const std::string& path) {
  std::string reason;
  if (path.empty() || kor::OpenRunLog(path, reason)) return true;
  std::fprintf(stderr, "kortools: cannot open log %s: %s\n", path.c_str(), reason.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kor;
  std::span<const char* const> args;
  if (argc > 1) args = {argv + 1, static_cast<std::size_t>(argc - 1)};
  const CommandLine line = ReadCommandLine(std::getenv("KORTOOLS_OPTIONS"), args, stdout, stderr);
  if (line.exitCode) return *line.exitCode;
  SetProgramOptions(line.options);
  if (!OpenLog(line.options.logPath)) return kExitUsage;
  std::setlocale(LC_ALL, "");
  std::string whyNot;
  auto backend = CreateTerminalBackend(whyNot);
  if (!backend) return NoTerminal(whyNot);
  ScreenInit(backend.get());
  if (!line.options.directTerminal) LauncherUseHost(HostProgram);
  if (!ReportOverlayLoader(PlatformOverlayLoader())) return kExitOverlayFailure;
  ResetComponents();
  LoadSettings();
  if (!RunFullScreen()) return NoTerminal("KorTools could not take over the terminal");
  SayFarewell();
  return 0;
}
