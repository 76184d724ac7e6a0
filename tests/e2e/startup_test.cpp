// Started in an empty directory: the loader line, the background screen, and Esc back to the
// console with the farewell line.
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_checks.h"

namespace kor::e2e {
namespace {

// Runs the program on an emulated terminal and checks the cells it leaves there, described as
// lists of facts about text, colours and modes. Tests on the fixture's term_ start the program and
// hand their facts to ScreenShows; those that need another size or several runs make their own
// PtyTerminal and call Problems, where an empty string means that no fact failed. A test that
// sends Esc has waited for the screen or checked it first, and looks at the console only after
// WaitForExit. Columns and rows count from 1, and an area includes both its corners.
constexpr int kBlack = 0;
constexpr int kBlue = 1;
constexpr int kBrightWhite = 15;
// The high hex digit is the background and the low one the foreground: 0x17 is colour 7 on colour
// 1.
constexpr int kDoubleLineAttr = 0x0F;  // bright white on black
constexpr int kTitleAttr = 0x17;       // light grey on blue
constexpr int kHighlightAttr = 0x70;   // black on light grey
constexpr int kLast = kTermCols;

// Each U+2550 takes three bytes in UTF-8 but one column, so Length must not be used to find this
// line's width.
std::string DoubleLine() {
  std::string line;
  for (int col = 1; col <= kTermCols; ++col) line += "\u2550";
  return line;
}

// Counts bytes, which equal columns for ASCII alone; callers with one U+25A0 in the text subtract
// 2.
int Length(std::string_view ascii) {
  return static_cast<int>(ascii.size());
}

// A credit line: some text, centred on the whole screen (column 41 - length / 2), in the
// title's colours.
ScreenFact CentredCredit(int row) {
  // The row is read when the fact is checked, not when it is made, so the fact describes whatever
  // screen it is given.
  return [row](const Emulator& screen) -> std::string {
    const std::string credit = TrimmedRow(screen, row);
    if (credit.empty()) return "row " + std::to_string(row) + " holds no credit line";
    // Integer division puts the odd column on the left: 20 characters fill columns 31 to 50 with
    // 30 free on each side, 21 fill 31 to 51 with 30 free before and 29 after.
    const int col = 41 - Length(credit) / 2;
    // The expected text comes from the screen itself, so the wording is free and just the position
    // and the colours are tested.
    std::string found =
        Problems(screen, {TextAt(col, row, credit),
                          CellsInAttr({col, row, col + Length(credit) - 1, row}, kTitleAttr)});
    if (!found.empty()) found.pop_back();  // one line break between facts is enough
    return found;
  };
}

// Tests the character alone; the colours of the area need a fact of their own.
ScreenFact Blank(Area area) {
  return CellsAre(area, "blank", [](const TermCell& cell) { return cell.ch == U' '; });
}

class StartupTest : public TerminalTest {
 protected:
  const Emulator& Screen() const { return term_.Screen(); }
};

TEST_F(StartupTest, PaintsTheBackgroundOnTheFullScreen) {
  ASSERT_TRUE(term_.Start(Options()));
  std::vector<ScreenFact> facts = {AltScreenIs(true), CursorVisibleIs(false),
                                   CellsOnBackground({1, 4, kLast, 23}, kBlue)};
  // Rows 2 and 25 are left out because the menu bar and the help line have their own test.
  for (int row : {1, 3, 24}) {
    facts.push_back(TextAt(1, row, DoubleLine()));
    facts.push_back(CellsInAttr({1, row, kLast, row}, kDoubleLineAttr));
  }
  EXPECT_TRUE(ScreenShows(facts));
}

TEST_F(StartupTest, CentresTheTitleAndCreditsOnTheBackground) {
  ASSERT_TRUE(term_.Start(Options()));
  // The end column belongs to the area, hence the - 1: 14 characters end 13 columns after the
  // first.
  const int titleEnd = kTitleCol + Length(kTitle) - 1;
  const int subtitleEnd = kSubtitleCol + Length(kSubtitle) - 1;
  // TextAt pins the column and RowIs the text of the row. The two blank areas leave only rows 11
  // to 14 of the background free to hold text.
  EXPECT_TRUE(ScreenShows({
      TextAt(kTitleCol, kTitleRow, std::string(kTitle)),
      RowIs(kTitleRow, std::string(kTitle)),
      CellsInAttr({kTitleCol, kTitleRow, titleEnd, kTitleRow}, kTitleAttr),
      TextAt(kSubtitleCol, kSubtitleRow, std::string(kSubtitle)),
      RowIs(kSubtitleRow, std::string(kSubtitle)),
      CellsInAttr({kSubtitleCol, kSubtitleRow, subtitleEnd, kSubtitleRow}, kTitleAttr),
      CentredCredit(13),
      CentredCredit(14),
      Blank({1, 4, kLast, 10}),
      Blank({1, 15, kLast, 23}),
  }));
}

TEST_F(StartupTest, ShowsTheMenuBarAndItsHelpLine) {
  ASSERT_TRUE(term_.Start(Options()));
  // The black cells in column 1 and from column 8 on bound the highlight on both sides, so it
  // cannot be wider than its six cells.
  EXPECT_TRUE(ScreenShows({
      TextAt(1, 2, "  File   KorUtils   Mail "),
      CellsInAttr({2, 2, 7, 2}, kHighlightAttr),  // " File " is the highlighted entry
      CellsOnBackground({1, 2, 1, 2}, kBlack),
      CellsOnBackground({8, 2, kLast, 2}, kBlack),
      RowIs(25, "Setup, About, Shell, Exit"),
      CellsOnBackground({1, 25, kLast, 25}, kBlack),
  }));
}

TEST_F(StartupTest, EscapeGivesBackTheConsoleWithTheFarewellLine) {
  ASSERT_TRUE(term_.Start(Options()));
  // Esc goes out once the background is up, so the test covers leaving the full screen and not a
  // key pressed during the start.
  ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  ASSERT_TRUE(term_.Send("\x1b"));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, 0);

  // U+25A0 takes three bytes and one column; the rest is ASCII.
  const int loaderEnd = Length(kLoaderLine) - 2;
  // The line starts in column 1, so its width is also its last column: 60 bytes would fill columns
  // 1 to 58.
  const int farewellEnd = Length(kFarewellLine) - 2;
  // Looks at the foreground alone; the background of these lines is checked in the next test.
  const auto brightWhite = [](const TermCell& cell) { return HasForeground(cell, kBrightWhite); };
  EXPECT_TRUE(ScreenShows({
      AltScreenIs(false),
      CursorVisibleIs(true),
      RowIs(1, std::string(kLoaderLine)),
      CellsAre({1, 1, loaderEnd, 1}, "bright white", brightWhite),
      RowIs(2, std::string(kFarewellLine)),
      CellsAre({1, 2, farewellEnd, 2}, "bright white", brightWhite),
      Blank({1, 3, kLast, kTermRows}),
  }));
  // What the shell writes next comes on the following line in the colours found at start.
  EXPECT_EQ(Screen().Cursor().row, 3);
  EXPECT_EQ(Screen().Cursor().col, 1);
  EXPECT_EQ(Screen().Pen().fg, kDefaultColour);
  EXPECT_EQ(Screen().Pen().bg, kDefaultColour);
  // Bright colours can be made with bold, which setting the default colours does not switch off,
  // so it is checked separately.
  EXPECT_FALSE(Screen().Pen().bold);

  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{}) << "no kortools.cfg is made";
}

// The full screen comes at once whether or not the terminal answers the cursor request; with
// no answer the alternate screen is taken to be as the terminal's description says.
TEST_F(StartupTest, ATerminalThatNeverAnswersGetsTheFullScreenAndItsConsoleLines) {
  term_.AnswerNothing();
  ASSERT_TRUE(term_.Start(Options()));
  ASSERT_TRUE(ScreenShows({AltScreenIs(true), TextAt(1, 2, "  File   KorUtils   Mail "),
                           RowIs(kTitleRow, std::string(kTitle))}));
  EXPECT_NE(term_.Transcript().find("\x1b[6n"), std::string::npos) << "the request was sent";
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  EXPECT_TRUE(ScreenShows({AltScreenIs(false), RowIs(1, std::string(kLoaderLine)),
                           RowIs(2, std::string(kFarewellLine)), Blank({1, 3, kLast, kTermRows})}))
      << Screen().Dump();
}

// Bright white on the terminal's own background is white on white where that is light: the
// lines carry their black background, and only their text does, on eight colours too.
TEST_F(StartupTest, ConsoleLinesCarryTheirBlackBackgroundAndNothingElseDoes) {
  for (const char* termType : {"xterm-256color", "xterm"}) {
    SCOPED_TRACE(termType);
    // A new terminal for each type, because the lines are expected on rows 1 and 2 every time and
    // would come lower after an earlier run.
    PtyTerminal term;
    ProgramOptions options = Options();
    options.env["TERM"] = termType;
    ASSERT_TRUE(term.Start(options));
    ASSERT_TRUE(term.WaitFor(BackgroundShown)) << "the background never appeared";
    ASSERT_TRUE(term.Send("\x1b"));
    ASSERT_EQ(term.WaitForExit().code, 0);

    const auto legible = [](const TermCell& cell) {
      return HasForeground(cell, kBrightWhite) && HasBackground(cell, kBlack);
    };
    const auto plain = [](const TermCell& cell) {
      return cell.fg == kDefaultColour && cell.bg == kDefaultColour;
    };
    const int loaderEnd = Length(kLoaderLine) - 2;
    const int farewellEnd = Length(kFarewellLine) - 2;
    EXPECT_EQ(
        Problems(term.Screen(),
                 {RowIs(1, std::string(kLoaderLine)),
                  CellsAre({1, 1, loaderEnd, 1}, "bright white on black", legible),
                  CellsAre({loaderEnd + 1, 1, kLast, 1}, "default colours", plain),
                  RowIs(2, std::string(kFarewellLine)),
                  CellsAre({1, 2, farewellEnd, 2}, "bright white on black", legible),
                  CellsAre({farewellEnd + 1, 2, kLast, kTermRows}, "default colours", plain)}),
        "")
        << term.Screen().Dump();
    EXPECT_EQ(term.Screen().Pen().fg, kDefaultColour);
    EXPECT_EQ(term.Screen().Pen().bg, kDefaultColour);
    EXPECT_FALSE(term.Screen().Pen().bold);
  }
}

// On a terminal larger than the screen the screen sits in the middle, and the cells around
// it keep the terminal's own colours.
TEST_F(StartupTest, CentresTheScreenOnALargerTerminal) {
  // Both differences are odd, so the rounding shows: 7 spare rows split into 3 above and 4 below,
  // 21 spare columns into 10 on the left and 11 on the right.
  constexpr int kRows = kTermRows + 7;
  constexpr int kCols = kTermCols + 21;
  constexpr int kTop = 3;    // rows above the screen: (32 - 25) / 2
  constexpr int kLeft = 10;  // columns left of it: (101 - 80) / 2
  PtyTerminal term(kRows, kCols);
  ASSERT_TRUE(term.Start(Options()));
  const auto around = [](const TermCell& cell) {
    return cell.ch == U' ' && cell.fg == kDefaultColour && cell.bg == kDefaultColour;
  };
  // Screen positions shift by kTop and kLeft with no further correction, as both counts start at
  // 1: the menu bar's row 2 is terminal row 5. The last four areas surround the screen without
  // overlap; the strips above and below span the full width, those at the sides just the screen's
  // own rows.
  const std::vector<ScreenFact> facts = {
      TextAt(kLeft + 1, kTop + 2, "  File   KorUtils   Mail "),
      CellsInAttr({kLeft + 2, kTop + 2, kLeft + 7, kTop + 2}, kHighlightAttr),
      TextAt(kLeft + kTitleCol, kTop + kTitleRow, std::string(kTitle)),
      TextAt(kLeft + 1, kTop + 24, DoubleLine()),
      CellsOnBackground({kLeft + 1, kTop + 4, kLeft + kTermCols, kTop + 23}, kBlue),
      CellsAre({1, 1, kCols, kTop}, "blank in default colours", around),
      CellsAre({1, kTop + kTermRows + 1, kCols, kRows}, "blank in default colours", around),
      CellsAre({1, kTop + 1, kLeft, kTop + kTermRows}, "blank in default colours", around),
      CellsAre({kLeft + kTermCols + 1, kTop + 1, kCols, kTop + kTermRows},
               "blank in default colours", around),
  };
  // On a timeout the same facts are evaluated once more, so the message names those that still
  // fail.
  EXPECT_TRUE(term.WaitFor([&](const Emulator& screen) { return Problems(screen, facts).empty(); }))
      << Problems(term.Screen(), facts) << term.Screen().Dump();
  ASSERT_TRUE(term.Send("\x1b"));
  EXPECT_EQ(term.WaitForExit().code, 0);
}

// The name labels the test instance, where googletest allows no hyphens, so it cannot simply be
// the TERM value.
struct TermCase {
  const char* name;
  const char* term;
};

class StartupTermTest : public StartupTest, public ::testing::WithParamInterface<TermCase> {};

TEST_P(StartupTermTest, RunsOnTheTerminalType) {
  ProgramOptions options = Options();
  options.env["TERM"] = GetParam().term;
  ASSERT_TRUE(term_.Start(options));
  // No fact asks for the alternate screen here, since one of the types has none.
  EXPECT_TRUE(ScreenShows({
      TextAt(kTitleCol, kTitleRow, std::string(kTitle)),
      CellsInAttr({kTitleCol, kTitleRow, kTitleCol, kTitleRow}, kTitleAttr),
      CellsInAttr({1, 24, kLast, 24}, kDoubleLineAttr),
      CellsOnBackground({1, 23, kLast, 23}, kBlue),
  }));
  ASSERT_TRUE(term_.Send("\x1b"));
  EXPECT_EQ(term_.WaitForExit().code, 0);
  // No row is given: without an alternate screen the old console rows are not brought back, so the
  // line need not be on row 2.
  EXPECT_TRUE(ShowsLine(Screen(), kFarewellLine));
}

// Eight-colour "linux" shows bright colours as bold and has no alternate screen.
INSTANTIATE_TEST_SUITE_P(Terminals, StartupTermTest,
                         ::testing::Values(TermCase{"Xterm", "xterm-256color"},
                                           TermCase{"Tmux", "tmux-256color"},
                                           TermCase{"Screen", "screen-256color"},
                                           TermCase{"Linux", "linux"}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
