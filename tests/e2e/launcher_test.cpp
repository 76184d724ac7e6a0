// The utilities and the shell run with the screen handed to them; a failed start is explained
// in the error window.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST_F(LauncherTest, TheShellRunsUnderItsBannerOnAClearedScreen) {
  MakeScript("shell", "echo 'in the shell'\nread line\n");
  ProgramOptions options = Options();
  options.env["COMSPEC"] = (dir_.Path() / "shell").string();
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

TEST_F(LauncherTest, NoCommandInterpreterMakesTheShellFail) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(Press(Alt(U's')));
  ASSERT_TRUE(ScreenShows({ErrorWindowShows("DOS error code is : 2", "File not found")}));
  ASSERT_TRUE(Press(Char(U'x')));
  EXPECT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
}

}  // namespace
}  // namespace kor::e2e
