// The cursor's shape: the setup screen's fields change it, and whichever way the program ends
// the terminal gets its own default shape back (DECSCUSR 0: a user's blinking bar stays a
// blinking bar). A terminal whose description has no shapes is never sent one.
#include <csignal>
#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

struct ShapeTerminal {
  const char* name;
  const char* term;
  bool hasShapes;  // terminfo's Ss
};

struct ShapeEnding {
  const char* name;
  int signal;  // 0: Esc out of the form, the menu and the program
};

using ShapeCase = std::tuple<ShapeTerminal, ShapeEnding>;

class CursorShapeTest : public MenuTest, public ::testing::WithParamInterface<ShapeCase> {
 protected:
  void End(const ShapeEnding& ending) {
    if (ending.signal != 0) {
      ASSERT_TRUE(term_.Signal(ending.signal));
    } else {
      ASSERT_TRUE(Press(kEsc));
      ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
      ASSERT_TRUE(Press(kEsc));
      ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
      ASSERT_TRUE(Press(kEsc));
    }
    ASSERT_TRUE(term_.WaitForExit().ended);
  }
};

TEST_P(CursorShapeTest, TheTerminalsOwnShapeComesBack) {
  const auto& [terminal, ending] = GetParam();
  ProgramOptions options = Options();
  options.env["TERM"] = terminal.term;
  ASSERT_TRUE(OpenSetup(options));
  if (terminal.hasShapes) {
    ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) { return screen.Cursor().style != 0; }))
        << "the field's cursor has a shape of its own";
  }
  End(ending);
  EXPECT_EQ(term_.Screen().Cursor().style, 0);
  const std::regex shapeSequence("\x1b\\[[0-9]* q");
  EXPECT_EQ(std::regex_search(term_.Transcript(), shapeSequence), terminal.hasShapes);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, CursorShapeTest,
    ::testing::Combine(::testing::Values(ShapeTerminal{"Xterm", "xterm-256color", true},
                                         ShapeTerminal{"Tmux", "tmux-256color", true},
                                         ShapeTerminal{"Screen", "screen", false},
                                         ShapeTerminal{"LinuxConsole", "linux", false}),
                       ::testing::Values(ShapeEnding{"Esc", 0},
                                         ShapeEnding{"Terminated", SIGTERM})),
    [](const ::testing::TestParamInfo<ShapeCase>& param) {
      return std::string(std::get<0>(param.param).name) + std::get<1>(param.param).name;
    });

struct ChildWay {
  const char* name;
  std::vector<std::string> args;
};

class ChildCursorShapeTest : public MenuTest, public ::testing::WithParamInterface<ChildWay> {};

// A utility started after the setup screen changed the shape finds the terminal's own.
TEST_P(ChildCursorShapeTest, AUtilityStartsWithTheTerminalsOwnShape) {
  ASSERT_TRUE(dir_.WriteFile("BASEPAK.EXE", "#!/bin/sh\nprintf 'ready'\nread line\n",
                             std::filesystem::perms(0755)));
  ProgramOptions options = Options();
  options.args = GetParam().args;
  ASSERT_TRUE(OpenSetup(options));
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) { return screen.Cursor().style != 0; }));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  ASSERT_TRUE(Press(Char(MailPullDown().barHotLetter)));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 0)}));
  ASSERT_TRUE(Press(Char(U'b')));
  ASSERT_TRUE(ScreenShows({RowIs(1, "ready")}));
  EXPECT_EQ(term_.Screen().Cursor().style, 0);
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 4)}));
}

INSTANTIATE_TEST_SUITE_P(Ways, ChildCursorShapeTest,
                         ::testing::Values(ChildWay{"Hosted", {}},
                                           ChildWay{"DirectTerminal", {"--direct-terminal"}}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
