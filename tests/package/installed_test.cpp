// An installed or unpacked copy of KorTools, under the prefix in KORTOOLS_INSTALLED_PREFIX:
// every file in its place, the programs answering, and the help found from the copy's own
// data directory.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/harness/plain_run.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr Keystroke kF1{static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))};

fs::path Prefix() {
  const char* prefix = std::getenv("KORTOOLS_INSTALLED_PREFIX");
  return prefix == nullptr ? fs::path() : fs::path(prefix);
}

// The help window of the setup screen's first field, with this topic name in its title.
ScreenFact HelpWindowTitled(const std::string& name) {
  return [name](const Emulator& screen) -> std::string {
    const std::string title = " " + name + " ";
    if (TrimmedRow(screen, 7).find(title) != std::string::npos) return {};
    return "row 7 reads \"" + TrimmedRow(screen, 7) + "\", not the title" + title;
  };
}

class InstalledTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ASSERT_FALSE(Prefix().empty()) << "KORTOOLS_INSTALLED_PREFIX names no installed copy";
  }
  ProgramOptions Installed(const char* program) const {
    ProgramOptions options = Options();
    options.program = (Prefix() / "bin" / program).string();
    return options;
  }
};

TEST_F(InstalledTest, EveryFileIsInItsPlace) {
  const struct {
    const char* path;
    bool program;
  } files[] = {
      {"bin/kortools", true},
      {"bin/kortools-makehelp", true},
      {"share/kortools/toolshlp.hlp", false},
      {"share/man/man1/kortools.1.gz", false},
      {"share/man/man1/kortools-makehelp.1.gz", false},
      {"share/doc/kortools/README", false},
      {"share/doc/kortools/copyright", false},
      {"share/doc/kortools/changelog.gz", false},
      {"share/doc/kortools/changelog.Debian.gz", false},
  };
  for (const auto& file : files) {
    const fs::path path = Prefix() / file.path;
    EXPECT_TRUE(fs::is_regular_file(path)) << path;
    EXPECT_GT(fs::file_size(path), 0u) << path;
    EXPECT_EQ(access(path.c_str(), X_OK) == 0, file.program) << path;
  }
}

TEST_F(InstalledTest, BothProgramsTellTheirVersionWithoutATerminal) {
  for (const char* program : {"kortools", "kortools-makehelp"}) {
    ProgramOptions options = Installed(program);
    options.args = {"--version"};
    const PlainRun run = RunWithoutTerminal(options, Soon());
    EXPECT_EQ(run.status.code, 0) << program << ": " << run.output;
    EXPECT_EQ(run.output.rfind(program, 0), 0u) << program << ": " << run.output;
  }
}

TEST_F(InstalledTest, TheHelpComesFromTheDataDirectory) {
  ASSERT_TRUE(OpenSetup(Installed("kortools")));
  ASSERT_TRUE(Press(kF1));
  EXPECT_TRUE(ScreenShows({TextAt(10, 7, "\u2552"), HelpWindowTitled("Screen saver")}));
}

// The copy's compiler makes a help file that the copy shows, and one in the board's directory
// comes before the data directory's.
TEST_F(InstalledTest, TheCompilersHelpFileInTheBoardDirectoryComesFirst) {
  ASSERT_TRUE(dir_.WriteFile("board.txt",
                             "@topic 1 Board saver\n"
                             "This board's own words on the {1}screen saver{1}.\n"
                             "@index 1\n"));
  ProgramOptions compile = Installed("kortools-makehelp");
  compile.args = {"board.txt", "toolshlp.hlp"};
  const PlainRun run = RunWithoutTerminal(compile, Soon());
  ASSERT_EQ(run.status.code, 0) << run.output;
  ASSERT_TRUE(OpenSetup(Installed("kortools")));
  ASSERT_TRUE(Press(kF1));
  EXPECT_TRUE(ScreenShows({HelpWindowTitled("Board saver"),
                           TextAt(12, 8, "This board's own words on the screen saver.")}));
}

}  // namespace
}  // namespace kor::e2e
