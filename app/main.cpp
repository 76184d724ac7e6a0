// KorTools: the utilities menu of the Korvan bulletin-board system.
#include <clocale>
#include <cstdio>
#include <span>
#include <string>

#include "app/command_line.h"
#include "app/full_screen.h"
#include "app/settings.h"
#include "app/startup_report.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/line_editor.h"
#include "ui/help/help_viewer.h"
#include "ui/help/pick_list.h"
#include "ui/menu/menu.h"
#include "ui/screen/key_table.h"
#include "ui/screen/screen.h"
#include "ui/screen/terminal_backend.h"
#include "ui/screen/window.h"

namespace {

constexpr int kExitNoTerminal = 120;

int NoTerminal(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  return kExitNoTerminal;
}

// Each component starts with the plain keyboard read in its key-reader slot and no help.
void InitComponents() {
  kor::KeyTablesInit();
  kor::WindowsInit();
  kor::PickInit();
  kor::HelpViewerInit();
  kor::LineInit();
  kor::MenuInit();
  kor::EntryScreensInit();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kor;
  std::span<const char* const> args;
  if (argc > 1) args = {argv + 1, static_cast<std::size_t>(argc - 1)};
  if (const auto answered = AnswerCommandLine(args, stdout, stderr)) return *answered;
  std::setlocale(LC_ALL, "");
  std::string whyNot;
  auto backend = CreateTerminalBackend(whyNot);
  if (!backend) return NoTerminal(whyNot);
  ScreenInit(backend.get());
  if (!ReportOverlayLoader(PlatformOverlayLoader())) return kExitOverlayFailure;
  InitComponents();
  LoadSettings();
  if (!RunFullScreen()) return NoTerminal("KorTools could not take over the terminal");
  SayFarewell();
  return 0;
}
