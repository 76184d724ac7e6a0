// One allocation that fails, anywhere in a session through the menus, a utility, the setup
// screen with its help and a save, and the about box: the program goes on where its components
// have an answer for a shortage, ends with exit code 1 where a field cannot be added, and
// otherwise ends with one line and its own exit code. It never aborts or crashes, never names
// a false cause, leaves the terminal as it found it, and leaves no file but a whole record.
#include <termios.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sys/exit_codes.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr Keystroke kF1{static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))};
constexpr Keystroke kF10{static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))};
constexpr Keystroke kTab{VTERM_KEY_TAB};
constexpr std::string_view kOutOfMemory = "KorTools: out of memory";
constexpr const char* kUtility = "KORLINK.EXE";
constexpr const char* kSettings = "kortools.cfg";
constexpr const char* kCount = "allocations";
constexpr std::uintmax_t kRecordSize = 374;
#ifdef KORTOOLS_FAILING_MALLOC
constexpr const char* kFailingMalloc = KORTOOLS_FAILING_MALLOC;
#else
constexpr const char* kFailingMalloc = "";
#endif

// Every call of the first few hundred (the start: the C library, terminfo and curses allocate
// most there), every third after them and a few past the session's last, in slices that run
// side by side.
constexpr long kEveryCallUpTo = 300;
constexpr long kStride = 3;
constexpr long kPastTheEnd = 10;
constexpr int kSlices = 8;

// A step waits this long for its screen: a run whose failure took the session elsewhere goes
// on with the next keys, and only its ending is judged.
constexpr std::chrono::milliseconds kStepPatience{3000};

struct Step {
  Keystroke key;
  std::string shows;  // some row holds this text once the key has done its work
};

const std::vector<Step>& Session() {
  static const std::vector<Step> steps = {
      {Char(U'M'), "Scan message base for waiting echomail"},
      {Char(U'l'), "Korvan reply linker"},  // runs the utility
      {kLeft, "Nodify Korvan nodes"},
      {kDown, "Korvan user editor"},
      {kLeft, "Setup KorTools"},
      {Char(U'p'), "Screen saver   : 3"},
      {kTab, "Enter time picture"},
      {kF1, "How the clock on the second row"},
      {kEsc, " KorTools Setup "},
      {kTab, "Additional command line switches for KorMail scanner"},
      {Char(U'x'), "KorMail  -scan : x"},
      {kF10, "Setup KorTools"},
      {Char(U'a'), "Compile Date : "},
      {kEsc, "About KorUtils"},
      {Alt(U'q'), std::string(kFarewellLine)},
  };
  return steps;
}

bool RowShows(const Emulator& screen, const std::string& text) {
  for (int row = 1; row <= kTermRows; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

bool Press(PtyTerminal& term, const Keystroke& stroke) {
  if (stroke.key != VTERM_KEY_NONE) return term.PressKey(stroke.key, stroke.mod);
  return term.PressChar(stroke.ch, stroke.mod);
}

// The console's lines after the end, blank rows left out.
std::vector<std::string> ConsoleLines(const Emulator& screen) {
  std::vector<std::string> lines;
  for (int row = 1; row <= kTermRows; ++row) {
    if (std::string line = TrimmedRow(screen, row); !line.empty()) lines.push_back(line);
  }
  return lines;
}

// The beginning of what a normal run writes on the console: the loader line and the farewell,
// the last line shown perhaps cut short.
bool BeginsANormalRun(const std::vector<std::string>& lines) {
  const std::vector<std::string> normal = {std::string(kLoaderLine), std::string(kFarewellLine)};
  if (lines.size() > normal.size()) return false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const bool last = i + 1 == lines.size();
    if (last ? normal[i].rfind(lines[i], 0) != 0 : lines[i] != normal[i]) return false;
  }
  return true;
}

// What an ending with this code may leave on the console: the loader line, the farewell after
// a normal end; for want of memory whatever came before it and the one line.
std::string FalseLines(std::vector<std::string> lines, int code) {
  const std::size_t normalLines = code == kExitNormal ? 2 : 1;
  bool fits = false;
  if (code == kExitOutOfMemory) {
    fits = !lines.empty() && lines.back() == kOutOfMemory;
    if (fits) lines.pop_back();
    fits = fits && BeginsANormalRun(lines);
  } else if (code == kExitNormal || code == kExitOverlayFailure) {
    fits = lines.size() == normalLines && BeginsANormalRun(lines) &&
           lines.back() == (code == kExitNormal ? kFarewellLine : kLoaderLine);
  }
  if (fits) return {};
  std::string shown = "exit code " + std::to_string(code) + ", the console shows:";
  for (const std::string& line : lines) shown += "\n  " + line;
  return shown;
}

class OutOfMemoryTest : public TerminalTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    if (std::string_view(kFailingMalloc).empty()) {
      GTEST_SKIP() << "a sanitizer's allocator cannot be stood in front of";
    }
    const fs::path utility = dir_.Path() / kUtility;
    std::ofstream(utility) << "#!/bin/sh\nexit 0\n";
    fs::permissions(utility, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  }

  // Started from a terminal that does not echo, so that keys sent as the program ends stay
  // unread instead of showing on the console; the program must give back just these modes.
  ProgramOptions Injected(long failAt) const {
    ProgramOptions options = Options();
    const std::string count = (dir_.Path() / kCount).string();
    options.args = {"-c",
                    "stty -echo && exec env LD_PRELOAD=\"$1\" KOR_FAIL_ALLOCATION=\"$2\" "
                    "KOR_COUNT_ALLOCATIONS=\"$3\" \"$4\"",
                    "sh",
                    kFailingMalloc,
                    std::to_string(failAt),
                    count,
                    options.program};
    options.program = "/bin/sh";
    return options;
  }

  // The session with the failAt-th allocation failing (0: none); what went wrong, or nothing.
  std::string RunSession(long failAt) {
    fs::remove(dir_.Path() / kSettings);
    PtyTerminal term;
    if (!term.Start(Injected(failAt))) return "kortools did not start";
    term.WaitFor([](const Emulator& screen) { return RowShows(screen, "Setup, About, Shell"); },
                 kStepPatience);
    for (const Step& step : Session()) {
      if (!term.Running() || !Press(term, step.key)) break;
      term.WaitFor([&](const Emulator& screen) { return RowShows(screen, step.shows); },
                   kStepPatience);
    }
    return Judge(term, term.WaitForExit());
  }

  std::string Judge(const PtyTerminal& term, const ExitStatus& status) {
    if (!status.ended) return "still running after the session";
    if (status.signal != 0) return "ended by signal " + std::to_string(status.signal);
    ++endings_[status.code];
    std::string problems = FalseLines(ConsoleLines(term.Screen()), status.code);
    termios modes{};
    if (!term.Modes(modes) || (modes.c_lflag & (ICANON | ECHO)) != ICANON) {
      problems += "; the terminal's modes are not given back";
    }
    const std::string screen = Problems(term.Screen(), {AltScreenIs(false), CursorVisibleIs(true)});
    if (!screen.empty()) problems += "; " + screen;
    return problems + FileProblems();
  }

  // The settings file whole or not there, and no temporary file left.
  std::string FileProblems() const {
    std::string problems;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
      const std::string name = entry.path().filename().string();
      if (name == kSettings && entry.file_size() != kRecordSize) {
        problems += "; kortools.cfg is " + std::to_string(entry.file_size()) + " bytes";
      } else if (name != kSettings && name != kUtility && name != kCount) {
        problems += "; " + name + " is left";
      }
    }
    return problems;
  }

  long CountAllocations() {
    const std::string fault = RunSession(0);
    EXPECT_EQ(fault, "") << "without a failure";
    return std::strtol(dir_.ReadFile(kCount).c_str(), nullptr, 10);
  }

  std::map<int, int> endings_;  // exit code: runs
};

std::vector<long> CallsToFail(long total, int slice) {
  std::vector<long> calls;
  for (long n = 1, index = 0; n <= total + kPastTheEnd; n += n < kEveryCallUpTo ? 1 : kStride) {
    if (index++ % kSlices == slice) calls.push_back(n);
  }
  return calls;
}

TEST_P(OutOfMemoryTest, NoAbortNoFalseCauseAndTheTerminalRestored) {
  const long total = CountAllocations();
  ASSERT_GT(total, kEveryCallUpTo) << "the allocations were not counted";
  for (const long n : CallsToFail(total, GetParam())) {
    EXPECT_EQ(RunSession(n), "") << "allocation " << n << " of " << total << " failing";
  }
  EXPECT_GT(endings_[kExitOutOfMemory], 0) << "no run ended for want of memory";
}

INSTANTIATE_TEST_SUITE_P(Slices, OutOfMemoryTest, ::testing::Range(0, kSlices));

}  // namespace
}  // namespace kor::e2e
