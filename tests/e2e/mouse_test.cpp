// The mouse with --mouse: the terminal reports button events while the full screen is up, and
// every way of leaving it turns them off; without --mouse, or on a terminal without a mouse,
// nothing is turned on and a report is no key.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kLeftButton = 1, kMiddleButton = 2, kRightButton = 3, kWheelUp = 4, kWheelDown = 5;

// Button-event tracking in the SGR form; never motion alone.
ScreenFact MouseModesAre(bool on) {
  return [on](const Emulator& screen) -> std::string {
    const TerminalModes& modes = screen.Modes();
    std::string problems;
    for (int mode : {1000, 1002, 1006}) {
      if (modes.Mode(mode) != on)
        problems += "mode " + std::to_string(mode) + (on ? " off; " : " on; ");
    }
    if (modes.Mode(1003)) problems += "motion tracking on; ";
    return problems;
  };
}

class MouseTest : public MenuTest {
 protected:
  ProgramOptions MouseOptions(const std::string& term = "xterm-256color") const {
    ProgramOptions options = Options();
    options.args = {"--mouse"};
    options.env["TERM"] = term;
    return options;
  }
  ::testing::AssertionResult StartWithMouse(const ProgramOptions& options) {
    if (auto started = StartAtTheBar(options); !started) return started;
    return ScreenShows({MouseModesAre(true)});
  }
  ::testing::AssertionResult StartWithMouse() { return StartWithMouse(MouseOptions()); }
  // The middle of a pull-down's item, from 0.
  bool ClickItem(const PullDown& pullDown, int item, int button = kLeftButton) {
    return term_.Click(pullDown.area.col1 + 3, pullDown.area.row1 + 1 + item, button);
  }
  bool ClickBar(const PullDown& pullDown, int button = kLeftButton) {
    return term_.Click(pullDown.barCol + 2, 2, button);
  }
  void MakeScript(const std::string& name, const std::string& body) {
    ASSERT_TRUE(dir_.WriteFile(name, "#!/bin/sh\n" + body, fs::perms(0755)));
  }
};

struct TermCase {
  const char* name;
  const char* term;
};

class MouseTermTest : public MouseTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(MouseTermTest, ABarEntryClickedOpensItsPullDownAndAnItemClickedChoosesIt) {
  MakeScript("KORLINK.EXE", "echo \"$0\" > ran\n");
  ASSERT_TRUE(StartWithMouse(MouseOptions(GetParam().term)));
  for (const PullDown& pullDown : PullDowns()) {
    ASSERT_TRUE(ClickBar(pullDown));
    ASSERT_TRUE(ScreenShows({MenuShows(pullDown, 0)})) << pullDown.name;
  }
  ASSERT_TRUE(ClickItem(MailPullDown(), 5));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 5), MouseModesAre(true)}));
  EXPECT_TRUE(fs::exists(dir_.Path() / "ran"));
  ASSERT_TRUE(ClickBar(FilePullDown()));
  ASSERT_TRUE(ClickItem(FilePullDown(), 3));  // Exit
  ExpectFarewell();
  EXPECT_TRUE(ScreenShows({MouseModesAre(false)}));
}

INSTANTIATE_TEST_SUITE_P(Terms, MouseTermTest,
                         ::testing::Values(TermCase{"Xterm", "xterm-256color"},
                                           TermCase{"Tmux", "tmux-256color"}),
                         CaseName());

TEST_F(MouseTest, AClickAsideClosesThePullDownAndOnlyThat) {
  ASSERT_TRUE(StartWithMouse());
  ASSERT_TRUE(ClickBar(KorUtilsPullDown()));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 0)}));
  ASSERT_TRUE(term_.Click(60, 18));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  ASSERT_TRUE(term_.Click(60, 18));  // aside at the bar: nothing, the program goes on
  ASSERT_TRUE(Press(kRight));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(MailPullDown())}));
}

TEST_F(MouseTest, TheRightButtonEscapes) {
  ASSERT_TRUE(StartWithMouse());
  ASSERT_TRUE(ClickBar(MailPullDown()));
  ASSERT_TRUE(ScreenShows({MenuShows(MailPullDown(), 0)}));
  ASSERT_TRUE(term_.Click(40, 20, kRightButton));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(MailPullDown())}));
  ASSERT_TRUE(term_.Click(40, 20, kRightButton));
  ExpectFarewell();
}

// Both buttons are the menu's help command, which has no effect here; the middle one alone is
// no command of the menu.
TEST_F(MouseTest, BothButtonsAndTheMiddleOneDoNothingInTheMenu) {
  ASSERT_TRUE(StartWithMouse());
  ASSERT_TRUE(ClickBar(FilePullDown()));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  const int col = FilePullDown().area.col1 + 3, row = FilePullDown().area.row1 + 2;
  ASSERT_TRUE(term_.MouseButton(col, row, kLeftButton, true));
  ASSERT_TRUE(term_.MouseButton(col, row, kRightButton, true));
  ASSERT_TRUE(term_.MouseButton(col, row, kLeftButton, false));
  ASSERT_TRUE(term_.MouseButton(col, row, kRightButton, false));
  ASSERT_TRUE(term_.Click(col, row, kMiddleButton));
  ASSERT_TRUE(Press(kDown));
  EXPECT_TRUE(ScreenShows({MenuShows(FilePullDown(), 1)}));
}

TEST_F(MouseTest, TheWheelMovesInAPullDown) {
  ASSERT_TRUE(StartWithMouse());
  ASSERT_TRUE(ClickBar(KorUtilsPullDown()));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 0)}));
  ASSERT_TRUE(term_.MouseButton(30, 12, kWheelDown, true));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
  ASSERT_TRUE(term_.MouseButton(30, 12, kWheelDown, true));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 2)}));
  ASSERT_TRUE(term_.MouseButton(30, 12, kWheelUp, true));
  EXPECT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
}

// Terminals without SGR send urxvt's form or X10's; they click just the same.
TEST_F(MouseTest, TheOlderReportFormsClickToo) {
  ASSERT_TRUE(StartWithMouse());
  const int col = KorUtilsPullDown().barCol + 2;
  ASSERT_TRUE(
      term_.Send("\x1b[32;" + std::to_string(col) + ";2M\x1b[35;" + std::to_string(col) + ";2M"));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 0)}));
  const char mailCol = static_cast<char>(32 + MailPullDown().barCol + 2);
  ASSERT_TRUE(term_.Send(std::string("\x1b[M ") + mailCol + "\"\x1b[M#" + mailCol + "\""));
  EXPECT_TRUE(ScreenShows({MenuShows(MailPullDown(), 0)}));
}

// The screen in the middle of a larger terminal: a click lands where the screen shows, and one
// beside the screen is no click at all.
TEST_F(MouseTest, OnALargerTerminalClicksCountFromTheScreensCorner) {
  constexpr int kTop = 3, kLeftCols = 10;
  PtyTerminal term(kTermRows + 7, kTermCols + 21);
  ASSERT_TRUE(term.Start(MouseOptions()));
  const auto shows = [&](std::vector<ScreenFact> facts) {
    return term.WaitFor([&](const Emulator& screen) { return Problems(screen, facts).empty(); });
  };
  ASSERT_TRUE(
      shows({TextAt(kLeftCols + 1, kTop + 2, "  File   KorUtils   Mail "), MouseModesAre(true)}));
  ASSERT_TRUE(term.Click(kLeftCols + MailPullDown().barCol + 2, kTop + 2));
  ASSERT_TRUE(shows({TextAt(kLeftCols + 20, kTop + 4, "│ KorMail  -scan")}))
      << term.Screen().Dump();
  ASSERT_TRUE(term.Click(kLeftCols + 82, kTop + 12, kRightButton));  // beside the screen: no Esc
  ASSERT_TRUE(term.Click(5, 1, kRightButton));
  ASSERT_TRUE(term.Send("\x1b[B"));
  EXPECT_TRUE(shows({TextAt(kLeftCols + 20, kTop + 5, "│ KorMail  -toss")}))
      << term.Screen().Dump();
}

struct WayOut {
  const char* name;
  const char* keys;  // sent at the bar; null: the signal
  int signal;
};

class MouseWayOutTest : public MouseTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(MouseWayOutTest, TurnsTheReportsOff) {
  const WayOut& c = GetParam();
  ASSERT_TRUE(StartWithMouse());
  if (c.keys != nullptr) {
    ASSERT_TRUE(term_.Send(c.keys));
  } else {
    ASSERT_TRUE(term_.Signal(c.signal));
  }
  EXPECT_TRUE(term_.WaitForExit().ended);
  EXPECT_TRUE(ScreenShows({AltScreenIs(false), MouseModesAre(false)}));
}

INSTANTIATE_TEST_SUITE_P(Ways, MouseWayOutTest,
                         ::testing::Values(WayOut{"Esc", "\x1b", 0}, WayOut{"CtrlBreak", "\x1c", 0},
                                           WayOut{"Sigterm", nullptr, SIGTERM},
                                           WayOut{"Sighup", nullptr, SIGHUP}),
                         CaseName());

// Nodify asks for the node first: the left button takes it, the right one goes back.
TEST_F(MouseTest, TheNodePromptTakesItsButtonsAndTheReportsAreOffWhileAUtilityRuns) {
  MakeScript("NODIFY.EXE", "echo ready\nread line\n");
  ASSERT_TRUE(StartWithMouse());
  ASSERT_TRUE(ClickBar(KorUtilsPullDown()));
  ASSERT_TRUE(ClickItem(KorUtilsPullDown(), 0));
  const ScreenFact prompt = TextAt(22, 4, "Enter node to configure : 1");
  ASSERT_TRUE(ScreenShows({prompt}));
  ASSERT_TRUE(term_.Click(70, 20, kRightButton));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 0)}));
  ASSERT_TRUE(ClickItem(KorUtilsPullDown(), 0));
  ASSERT_TRUE(ScreenShows({prompt}));
  ASSERT_TRUE(term_.Click(70, 20));
  ASSERT_TRUE(ScreenShows({RowIs(1, "ready"), MouseModesAre(false)}));
  ASSERT_TRUE(term_.Click(30, 12));  // the utility's, and no report at all
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 0), MouseModesAre(true)}));
  ASSERT_TRUE(ClickBar(MailPullDown()));
  EXPECT_TRUE(ScreenShows({MenuShows(MailPullDown(), 0)}));
}

TEST_F(MouseTest, OffWhileAUtilityHasTheTerminalItself) {
  MakeScript("KORED.EXE", "echo ready\nread line\n");
  ProgramOptions options = MouseOptions();
  options.args.push_back("--direct-terminal");
  ASSERT_TRUE(StartWithMouse(options));
  ASSERT_TRUE(ClickBar(KorUtilsPullDown()));
  ASSERT_TRUE(ClickItem(KorUtilsPullDown(), 1));
  ASSERT_TRUE(ScreenShows({RowIs(1, "ready"), MouseModesAre(false)}));
  ASSERT_TRUE(term_.Send("\r"));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1), MouseModesAre(true)}));
  ASSERT_TRUE(ClickBar(MailPullDown()));
  EXPECT_TRUE(ScreenShows({MenuShows(MailPullDown(), 0)}));
}

// The about box and the error window stand until a key, and a click is one.
TEST_F(MouseTest, AClickClosesTheAboutBoxAndTheErrorWindow) {
  ASSERT_TRUE(StartWithMouse());
  ASSERT_TRUE(ClickBar(FilePullDown()));
  ASSERT_TRUE(ClickItem(FilePullDown(), 1));
  ASSERT_TRUE(ScreenShows({TextAt(34, 11, "KorTools v1.00")}));
  ASSERT_TRUE(term_.Click(70, 23));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 1)}));
  ASSERT_TRUE(ClickBar(KorUtilsPullDown()));
  ASSERT_TRUE(ClickItem(KorUtilsPullDown(), 2));  // Phrasely, which is not there
  ASSERT_TRUE(ScreenShows({TextAt(37, 10, " Error ")}));
  ASSERT_TRUE(term_.Click(5, 23, kRightButton));
  EXPECT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 2)}));
}

// The setup screen's field rows, in the order Tab moves through them.
constexpr int kSetupRows[] = {8, 9, 12, 13, 14, 15, 16, 17, 18};

// On each terminal the mouse is tested on.
class MouseSetupTest : public MouseTest, public ::testing::WithParamInterface<TermCase> {
 protected:
  ::testing::AssertionResult OpenSetupByMouse() {
    if (auto started = StartWithMouse(MouseOptions(GetParam().term)); !started) return started;
    if (!ClickBar(FilePullDown()) || !ClickItem(FilePullDown(), 0)) {
      return ::testing::AssertionFailure() << "no click sent";
    }
    return ScreenShows({TextAt(32, 7, " KorTools Setup "), RowIs(25, PromptLines()[0])});
  }
};

// On its prompt or in its edit area, every field becomes current when clicked, in any order;
// the value typed there is what F10 saves.
TEST_P(MouseSetupTest, AClickOnAFieldMakesItCurrentAndF10SavesWhatWasTyped) {
  ASSERT_TRUE(OpenSetupByMouse());
  for (int field = 8; field >= 0; --field) {
    const int col = field % 2 == 0 ? 14 : 31;  // the prompt, or the edit area
    ASSERT_TRUE(term_.Click(col, kSetupRows[field]));
    ASSERT_TRUE(ScreenShows({RowIs(25, PromptLines()[static_cast<std::size_t>(field)])}))
        << "field " << field;
  }
  ASSERT_TRUE(term_.Click(30, kSetupRows[4]));
  ASSERT_TRUE(ScreenShows({RowIs(25, PromptLines()[4])}));
  ASSERT_TRUE(term_.Send("-clicked"));
  ASSERT_TRUE(ScreenShows({TextAt(29, kSetupRows[4], "-clicked ")}));
  ASSERT_TRUE(term_.Click(40, 20));  // beside every field: nothing
  ASSERT_TRUE(term_.Click(5, 12));
  ASSERT_TRUE(term_.Send("x"));
  ASSERT_TRUE(ScreenShows({TextAt(29, kSetupRows[4], "-clickedx ")}));
  ASSERT_TRUE(term_.PressKey(static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  EXPECT_NE(dir_.ReadFile("kortools.cfg").find("-clickedx"), std::string::npos);
}

TEST_P(MouseSetupTest, TheRightButtonLeavesWithoutSaving) {
  ASSERT_TRUE(OpenSetupByMouse());
  ASSERT_TRUE(term_.Click(30, kSetupRows[2]));
  ASSERT_TRUE(term_.Send("-gone"));
  ASSERT_TRUE(ScreenShows({TextAt(29, kSetupRows[2], "-gone ")}));
  ASSERT_TRUE(term_.Click(30, kSetupRows[2], kRightButton));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  EXPECT_FALSE(fs::exists(dir_.Path() / "kortools.cfg"));
}

// The help of the setup screen: Screen saver's topic ends in "See also: Time picture, all
// topics." on row 19, from column 12.
TEST_P(MouseSetupTest, AClickOnACrossReferenceFollowsItAndTheRightButtonCloses) {
  ASSERT_TRUE(OpenSetupByMouse());
  ASSERT_TRUE(Press({static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))}));
  ASSERT_TRUE(ScreenShows({TextAt(33, 7, " Screen saver "), TextAt(22, 19, "Time picture")}));
  ASSERT_TRUE(term_.Click(30, 12));  // text, no cross-reference: nothing
  ASSERT_TRUE(term_.Click(25, 19));
  ASSERT_TRUE(ScreenShows({TextAt(33, 7, " Time picture "), TextAt(12, 8, "Time picture")}));
  ASSERT_TRUE(term_.Click(25, 19, kRightButton));
  ASSERT_TRUE(ScreenShows({TextAt(32, 7, " KorTools Setup "), RowIs(25, PromptLines()[0])}));
  ASSERT_TRUE(Press({static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))}));
  ASSERT_TRUE(ScreenShows({TextAt(33, 7, " Screen saver ")}));
  ASSERT_TRUE(term_.Click(38, 19));  // all topics: the index
  ASSERT_TRUE(ScreenShows({TextAt(36, 7, " Topics "), TextAt(12, 14, "KorFile")}));
  ASSERT_TRUE(term_.Click(14, 14));
  EXPECT_TRUE(ScreenShows({TextAt(36, 7, " KorFile "), TextAt(12, 8, "KorFile")}));
}

// Thirty topics: the index is longer than its 13 rows and has a scroll bar on the frame's
// right line (column 70): arrows on rows 8 and 20, the track between them.
TEST_P(MouseSetupTest, TheIndexScrollBarsEndsMoveALineAndItsTrackJumps) {
  std::string source = "@width 61\n";
  std::string index = "@index";
  for (int topic = 1; topic <= 30; ++topic) {
    const std::string name =
        std::string("Topic ") + (topic < 10 ? "0" : "") + std::to_string(topic);
    source += "@topic " + std::to_string(topic) + " " + name + "\n{1}" + name +
              "{1}\n\nSee {ref 0}all topics{/ref}.\n";
    index += " " + std::to_string(topic);
  }
  source += index + "\n";
  ASSERT_TRUE(dir_.WriteFile("topics.txt", source));
  ASSERT_EQ(
      std::system((std::string(KORTOOLS_MAKEHELP) + " " + (dir_.Path() / "topics.txt").string() +
                   " " + (dir_.Path() / "toolshlp.hlp").string() + " >/dev/null")
                      .c_str()),
      0);
  ASSERT_TRUE(OpenSetupByMouse());
  ASSERT_TRUE(Press({static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))}));
  ASSERT_TRUE(ScreenShows({TextAt(12, 8, "Topic 01"), TextAt(16, 10, "all topics")}));
  ASSERT_TRUE(term_.Click(18, 10));
  ASSERT_TRUE(
      ScreenShows({TextAt(12, 8, "Topic 01"), TextAt(12, 20, "Topic 13"), TextAt(70, 8, "\u2191"),
                   TextAt(70, 9, "\u2588"), TextAt(70, 19, "\u2591"), TextAt(70, 20, "\u2193")}));
  ASSERT_TRUE(term_.Click(70, 19));  // the track's end: the last top row
  ASSERT_TRUE(ScreenShows({TextAt(12, 8, "Topic 18"), TextAt(12, 20, "Topic 30"),
                           TextAt(70, 19, "\u2588"), TextAt(70, 9, "\u2591")}));
  ASSERT_TRUE(term_.Click(70, 8));  // the up arrow, on the top row: a line up
  ASSERT_TRUE(ScreenShows({TextAt(12, 8, "Topic 17"), TextAt(12, 20, "Topic 29")}));
  ASSERT_TRUE(term_.MouseButton(30, 14, kWheelDown, true));
  ASSERT_TRUE(term_.Click(70, 20));  // the down arrow
  ASSERT_TRUE(term_.Click(30, 10));
  EXPECT_TRUE(ScreenShows({TextAt(12, 8, "Topic 19"), TextAt(35, 7, " Topic 19 ")}));
}

INSTANTIATE_TEST_SUITE_P(Terms, MouseSetupTest,
                         ::testing::Values(TermCase{"Xterm", "xterm-256color"},
                                           TermCase{"Tmux", "tmux-256color"}),
                         CaseName());

// Reports as an xterm with its mouse on would send them: a press and a release on the bar's
// KorUtils entry, in every form.
constexpr const char* kClicksOnKorUtils = "\x1b[<0;12;2M\x1b[<0;12;2m\x1b[32;12;2M\x1b[35;12;2M";

TEST_F(MouseTest, WithoutTheOptionNothingIsTurnedOnAndReportsAreNoKeys) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(term_.Send(kClicksOnKorUtils));
  ASSERT_TRUE(term_.Click(12, 2));
  ASSERT_TRUE(Press(kRight));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown()), MouseModesAre(false)}));
  EXPECT_EQ(term_.Transcript().find("\x1b[?100"), std::string::npos);
}

class NoMouseTermTest : public MouseTest, public ::testing::WithParamInterface<TermCase> {};

// Had the reports clicked, Right would go from the KorUtils pull-down to Mail's.
TEST_P(NoMouseTermTest, TheOptionIsTakenAndDoesNothing) {
  ASSERT_TRUE(term_.Start(MouseOptions(GetParam().term)));
  ASSERT_TRUE(ScreenShows({TextAt(1, 2, "  File   KorUtils   Mail ")}));
  ASSERT_TRUE(term_.Send(kClicksOnKorUtils));
  ASSERT_TRUE(Press(kRight));
  ASSERT_TRUE(Press(kEnter));
  ASSERT_TRUE(ScreenShows({TextAt(11, 4, "Nodify"), MouseModesAre(false)}));
  EXPECT_EQ(term_.Transcript().find("\x1b[?100"), std::string::npos);
  ASSERT_TRUE(term_.Send("\x1b"));
  ASSERT_TRUE(ScreenShows({TextAt(11, 4, "      ")}));
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
}

INSTANTIATE_TEST_SUITE_P(Terms, NoMouseTermTest,
                         ::testing::Values(TermCase{"Linux", "linux"}, TermCase{"Vt100", "vt100"}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
