// The utilities and the shell run with the screen handed to them; a failed start is explained
// in the error window.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

class LauncherTest : public MenuTest {
 protected:
  void MakeScript(const std::string& name, const std::string& body) {
    const fs::path path = dir_.Path() / name;
    std::ofstream(path) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);
  }
  std::string Read(const std::string& name) const {
    std::ostringstream text;
    text << std::ifstream(dir_.Path() / name).rdbuf();
    return text.str();
  }
  // The error window of a failed start, over the menu.
  ScreenFact ErrorWindowShows(const std::string& second, const std::string& third) {
    return [second, third](const Emulator& screen) -> std::string {
      for (const ScreenFact& fact :
           {TextAt(37, 10, " Error "),
            Centred(11, "Error encountered during call to external program"), Centred(12, second),
            Centred(13, "\"" + third + "\"")}) {
        if (std::string problem = fact(screen); !problem.empty()) return problem;
      }
      return {};
    };
  }
  static ScreenFact Centred(int row, const std::string& text) {
    return TextAt(40 - static_cast<int>(text.size()) / 2, row, text);
  }
};

TEST_F(LauncherTest, AUtilityGetsItsSwitchesAsArgumentsAndTheMenuComesBack) {
  MakeScript("KORFILE.EXE", "for a in \"$@\"; do printf '[%s]' \"$a\"; done > args\n");
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'o')));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 5)}));
  EXPECT_EQ(Read("args"), "[-pack][-sort][-update]");
}

TEST_F(LauncherTest, AMissingUtilityIsExplainedUntilAKey) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(MailPullDown()));
  ASSERT_TRUE(Press(Char(U'b')));
  ASSERT_TRUE(ScreenShows({ErrorWindowShows("DOS error code is : 2", "File not found"),
                           CellsInAttr({11, 11, 69, 12}, 0x70)}));
  ASSERT_TRUE(Press(Char(U'x')));
  EXPECT_TRUE(ScreenShows({MenuShows(MailPullDown(), 4)}));
}

// A utility that asks the terminal something and ends before the answer comes: the answer
// reaches KorTools, with the Mail pull-down open, and must choose nothing ("rgb" holds the
// hot letter of BasePak).
TEST_F(LauncherTest, ATerminalsLateAnswerToAUtilityIsNoKeys) {
  MakeScript("KORLINK.EXE", "printf '\\033]11;?\\033\\\\'\n");
  MakeScript("BASEPAK.EXE", "touch basepak-ran\n");
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(MailPullDown()));
  ASSERT_TRUE(Press(Char(U'l')));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 5)}));
  ASSERT_TRUE(term_.Send("\x1b]11;rgb:1234/5678/9abc\x1b\\"));
  ASSERT_TRUE(Press(kUp));  // a key after the answer shows that the answer has been read
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 4)}));
  ASSERT_TRUE(term_.Send("\x1b]11;rgb:1234/5678/9abc\x07\x1bP1$r0m\x1b\\"));
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 5)}));
  EXPECT_FALSE(fs::exists(dir_.Path() / "basepak-ran"));
}

// Where the shell comes from. "stand-in" is the script "shell" of the case's directory by its
// full name, "stand-in on PATH" by its bare name with the directory on PATH; null is unset.
struct ShellCase {
  const char* name;
  const char* comspec;
  const char* shell;
};

class ShellTest : public LauncherTest, public ::testing::WithParamInterface<ShellCase> {
 protected:
  void Name(ProgramOptions& options, const char* variable, const char* value) const {
    if (value == nullptr) return;
    const std::string_view what = value;
    if (what == "stand-in") {
      options.env[variable] = (dir_.Path() / "shell").string();
    } else if (what == "stand-in on PATH") {
      options.env[variable] = "shell";
      options.env["PATH"] = dir_.Path().string() + ":" + options.env["PATH"];
    } else {
      options.env[variable] = value;
    }
  }
};

TEST_P(ShellTest, TheShellRunsUnderItsBannerOnAClearedScreen) {
  const ShellCase& c = GetParam();
  MakeScript("shell", "echo 'in the shell'\nread line\n");
  ProgramOptions options = Options();
  Name(options, "COMSPEC", c.comspec);
  Name(options, "SHELL", c.shell);
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(
      ScreenShows({RowIs(1, ""), RowIs(2, "KorUtils DOS shell. Type EXIT to return to KorUtils..."),
                   RowIs(3, "in the shell"), RowIs(25, "")}));
  EXPECT_TRUE(term_.Screen().Cursor().visible);
  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
}

INSTANTIATE_TEST_SUITE_P(Interpreters, ShellTest,
                         ::testing::Values(ShellCase{"Comspec", "stand-in", "/bin/false"},
                                           ShellCase{"ComspecOnThePath", "stand-in on PATH",
                                                     nullptr},
                                           ShellCase{"ShellWithoutComspec", nullptr, "stand-in"},
                                           ShellCase{"ShellWhenComspecIsEmpty", "", "stand-in"}),
                         CaseName());

TEST_F(LauncherTest, AComspecNamingNoProgramMakesTheShellFail) {
  ProgramOptions options = Options();
  options.env["COMSPEC"] = (dir_.Path() / "missing").string();
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({ErrorWindowShows("DOS error code is : 2", "File not found")}));
  ASSERT_TRUE(Press(Char(U'x')));
  EXPECT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
}

// The switches are typed and kept in code page 437; a child gets them in the locale's
// encoding, without the NUL that Ctrl-P and a function key type.
struct EncodingCase {
  const char* name;
  const char* locale;
  std::string typed;     // é as the terminal sends it
  std::string shown;     // é as the field shows it
  std::string argument;  // what the utility receives
};

class SwitchEncodingTest : public LauncherTest, public ::testing::WithParamInterface<EncodingCase> {
 protected:
  // Row 25 names the field being edited; the KorFile switches are the seventh.
  static constexpr std::size_t kKorFileField = 6;
  static constexpr int kKorFileRow = 16;
  // The stand-in's record of its arguments, once it is complete.
  ScreenFact ArgumentsWritten() const {
    return [this](const Emulator&) -> std::string {
      return fs::exists(dir_.Path() / "args") ? "" : "the utility has not run";
    };
  }
};

TEST_P(SwitchEncodingTest, ASwitchReachesTheUtilityInTheLocalesEncoding) {
  const EncodingCase& c = GetParam();
  MakeScript("KORFILE.EXE",
             "for a in \"$@\"; do printf '[%s]' \"$a\"; done > part\nmv part args\n");
  ProgramOptions options = Options();
  options.env["LANG"] = c.locale;
  options.env["LC_ALL"] = c.locale;
  // The frames differ between the locales; the help line on row 25 does not.
  ASSERT_TRUE(term_.Start(options));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Setup, About, Shell, Exit")}));
  ASSERT_TRUE(Press(Char(U'f')));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Setup KorTools")}));
  ASSERT_TRUE(Press(Char(U'p')));
  ASSERT_TRUE(ScreenShows({TextAt(32, 7, " KorTools Setup ")}));
  for (std::size_t field = 1; field <= kKorFileField; ++field) {
    ASSERT_TRUE(Press(kDown));
    ASSERT_TRUE(ScreenShows({RowIs(25, PromptLines()[field])}));
  }
  ASSERT_TRUE(Press(Char(U' ')));
  ASSERT_TRUE(term_.Send(c.typed));
  ASSERT_TRUE(ScreenShows({TextAt(29, kKorFileRow, "-pack -sort -update " + c.shown)}));
  ASSERT_TRUE(term_.Send("\x10"));  // Ctrl-P: the next key is typed as it is
  ASSERT_TRUE(Press(Keystroke{static_cast<VTermKey>(VTERM_KEY_FUNCTION(2))}));
  ASSERT_TRUE(Press(Char(U'x')));
  ASSERT_TRUE(ScreenShows({TextAt(29, kKorFileRow, "-pack -sort -update " + c.shown + "@x")}));
  ASSERT_TRUE(Press(Keystroke{static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))}));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Setup KorTools")}));
  EXPECT_NE(Read("kortools.cfg").find(std::string("-pack -sort -update \x82\0x", 23)),
            std::string::npos)
      << "the settings file keeps the code page's bytes";

  ASSERT_TRUE(Press(kRight));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Nodify Korvan nodes")}));
  ASSERT_TRUE(Press(Char(U'o')));
  ASSERT_TRUE(ScreenShows({ArgumentsWritten(), RowIs(25, "Korvan file base utility")}));
  EXPECT_EQ(Read("args"), "[-pack][-sort][-update][" + c.argument + "]");
}

INSTANTIATE_TEST_SUITE_P(Locales, SwitchEncodingTest,
                         ::testing::Values(EncodingCase{"Utf8", "C.UTF-8", "\xC3\xA9", "\xC3\xA9",
                                                        "\xC3\xA9x"},
                                           EncodingCase{"Plain", "C", "\xE9", "e", "\x82x"}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
