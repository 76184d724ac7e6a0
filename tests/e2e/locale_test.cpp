// Locales whose encoding is not UTF-8: frames and blocks through the terminal's line-drawing
// set (double lines as single: the set has none), every code page 437 character that the
// locale's encoding has as itself, ASCII stand-ins for the rest; typed characters of the
// locale's encoding reach the fields as the code page's.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/plain_run.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

constexpr const char* kIsoLocale = "en_US.ISO-8859-1";

std::string SingleLine(int length) {
  std::string line;
  for (int i = 0; i < length; ++i) line += "\u2500";
  return line;
}

// The File pull-down in single lines, at columns 2 to 16 of rows 3 to 8.
const std::vector<std::string> kFilePullDown = {
    "┬─────────────┬", "│ Setup       │", "│ About       │",
    "│ Shell Alt-S │", "│ Exit  Alt-Q │", "└─────────────┘",
};

class LocaleTest : public MenuTest {
 protected:
  ProgramOptions InLocale(const char* locale, const char* term) const {
    ProgramOptions options = Options();
    options.env["LANG"] = locale;
    options.env["LC_ALL"] = locale;
    options.env["TERM"] = term;
    return options;
  }
  // The background's lines on rows 1, 3 and 24 and its title; then the File pull-down.
  ::testing::AssertionResult StartAndOpenTheFilePullDown(const ProgramOptions& options) {
    if (!term_.Start(options)) return ::testing::AssertionFailure() << "kortools did not start";
    if (auto shown = ScreenShows({RowIs(1, SingleLine(80)), RowIs(3, SingleLine(80)),
                                  RowIs(24, SingleLine(80)),
                                  TextAt(kTitleCol, kTitleRow, std::string(kTitle))});
        !shown) {
      return shown;
    }
    if (!Press(Char(U'f'))) return ::testing::AssertionFailure() << "no key sent";
    std::vector<ScreenFact> rows;
    for (int row = 0; row < 6; ++row) {
      rows.push_back(TextAt(2, 3 + row, kFilePullDown[static_cast<std::size_t>(row)]));
    }
    return ScreenShows(rows);
  }
  // Esc closes the pull-down, Esc at the bar ends the program.
  void Leave() {
    ASSERT_TRUE(Press(kEsc));
    ASSERT_TRUE(ScreenShows({TextAt(2, 3, SingleLine(15))}));
    ASSERT_TRUE(Press(kEsc));
    const ExitStatus status = term_.WaitForExit();
    EXPECT_EQ(status.code, 0) << ::testing::PrintToString(status);
  }
  // The console lines, with the block that starts them as the terminal shows it.
  void ExpectConsoleLines(const std::string& block) {
    EXPECT_TRUE(ScreenShows(
        {AltScreenIs(false),
         RowIs(1, block + " Loading overlay manager -> using disk - EMS driver not installed"),
         RowIs(2, block + " Normal termination - thanks for using KorTools v1.00")}));
  }
};

struct LineDrawingTerminal {
  const char* name;
  const char* term;
  // How the emulator shows the block: xterm's set has none, so it is the ASCII stand-in; the
  // Linux console's and GNU screen's have one under '0', which libvterm's VT100 set leaves a
  // '0'.
  const char* block;
};

class PlainLocaleTest : public LocaleTest,
                        public ::testing::WithParamInterface<LineDrawingTerminal> {};

TEST_P(PlainLocaleTest, DrawsFramesThroughTheLineDrawingSet) {
  ASSERT_TRUE(StartAndOpenTheFilePullDown(InLocale("C", GetParam().term)));
  Leave();
  ExpectConsoleLines(GetParam().block);
}

INSTANTIATE_TEST_SUITE_P(Terminals, PlainLocaleTest,
                         ::testing::Values(LineDrawingTerminal{"Xterm", "xterm-256color", "#"},
                                           LineDrawingTerminal{"Screen", "screen", "0"},
                                           LineDrawingTerminal{"LinuxConsole", "linux", "0"}),
                         CaseName());

// A utility's lines, drawn with the line-drawing set as dialog and mc draw them outside UTF-8,
// stay lines on the terminal.
TEST_F(LocaleTest, AUtilitysLinesStayLines) {
  ASSERT_TRUE(dir_.WriteFile("BASEPAK.EXE", "#!/bin/sh\nprintf '\\033(0lqk\\033(B ok'\nread line\n",
                             std::filesystem::perms(0755)));
  ASSERT_TRUE(StartAndOpenTheFilePullDown(InLocale("C", "xterm-256color")));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Setup, About, Shell, Exit")}));
  ASSERT_TRUE(Press(Char(U'm')));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Scan message base for waiting echomail")}));
  ASSERT_TRUE(Press(Char(U'b')));
  ASSERT_TRUE(ScreenShows({RowIs(1, "\u250C\u2500\u2510 ok")}));
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({RowIs(1, SingleLine(80))}));
  Leave();
}

// A locale of ISO-8859-1 built for the case in its own directory.
class IsoLocaleTest : public LocaleTest {
 protected:
  ::testing::AssertionResult BuildTheLocale() {
    ProgramOptions options = Options();
    options.program = "/usr/bin/localedef";
    options.args = {"-i", "en_US", "-f", "ISO-8859-1", (dir_.Path() / kIsoLocale).string()};
    const PlainRun run = RunWithoutTerminal(options, Soon());
    if (run.status.code == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "localedef: " << run.output;
  }
  ProgramOptions InTheLocale() const {
    ProgramOptions options = InLocale(kIsoLocale, "xterm-256color");
    options.env["LOCPATH"] = dir_.Path().string();
    return options;
  }
};

// What a utility writes in the locale's encoding shows as it meant it.
TEST_F(IsoLocaleTest, AUtilitysCharactersShowAsTheirs) {
  ASSERT_TRUE(BuildTheLocale());
  ASSERT_TRUE(dir_.WriteFile("BASEPAK.EXE",
                             "#!/bin/sh\nprintf 'caf\\351 \\033(0q\\033(B'\nread line\n",
                             std::filesystem::perms(0755)));
  term_.UseLatin1();
  ASSERT_TRUE(StartAndOpenTheFilePullDown(InTheLocale()));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Setup, About, Shell, Exit")}));
  ASSERT_TRUE(Press(Char(U'm')));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Scan message base for waiting echomail")}));
  ASSERT_TRUE(Press(Char(U'b')));
  ASSERT_TRUE(ScreenShows({RowIs(1, "café \u2500")}));
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({RowIs(1, SingleLine(80))}));
  Leave();
}

TEST_F(IsoLocaleTest, ShowsTheCharactersItHasAndDrawsTheLines) {
  ASSERT_TRUE(BuildTheLocale());
  term_.UseLatin1();
  ASSERT_TRUE(StartAndOpenTheFilePullDown(InTheLocale()));
  ASSERT_TRUE(Press(Char(U'p')));
  ASSERT_TRUE(ScreenShows({TextAt(12, 8, "Screen saver   : 3")}));
  for (std::size_t field = 1; field <= 2; ++field) {
    ASSERT_TRUE(Press({VTERM_KEY_TAB}));
    ASSERT_TRUE(ScreenShows({RowIs(25, PromptLines()[field])}));
  }
  for (const char32_t ch : std::u32string(U"AéBüC")) ASSERT_TRUE(Press(Char(ch)));
  ASSERT_TRUE(ScreenShows({TextAt(29, 12, "AéBüC ")}));
  ASSERT_TRUE(Press({static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))}));
  ASSERT_TRUE(ScreenShows({TextAt(2, 8, kFilePullDown[5])}));
  // The first switch line is a counted string at offset 17, in code page 437.
  EXPECT_EQ(dir_.ReadFile("kortools.cfg").substr(17, 6),
            "\x05"
            "A\x82"
            "B\x81"
            "C");
  Leave();
  ExpectConsoleLines("#");
}

}  // namespace
}  // namespace kor::e2e
