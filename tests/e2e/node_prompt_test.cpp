// The node prompt of "Nodify", and the clock on the bar's row.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

// Index into the items of KorUtils, as MenuShows takes it.
constexpr int kNodifyItem = 0;

// Puts a small shell script in place of the program that Nodify runs. The script writes its
// arguments to a file, so a test can tell both whether it was run and with which node.
class NodePromptTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    const fs::path nodify = dir_.Path() / "NODIFY.EXE";
    // "$*" joins the arguments and printf adds no newline, so the file can be compared exactly.
    // The name args is relative and lands in the directory the script runs in. The temporary
    // stream closes at the end of this statement, so the script is complete before it is made
    // executable.
    std::ofstream(nodify) << "#!/bin/sh\nprintf '%s' \"$*\" > args\n";
    fs::permissions(nodify, fs::perms::owner_all);
  }
  ::testing::AssertionResult OpenThePrompt(const ProgramOptions& options) {
    // A failed step is returned as it is, so the test's message names the step that went wrong.
    if (auto started = StartAtTheBar(options); !started) return started;
    if (auto opened = OpenFromTheBar(KorUtilsPullDown()); !opened) return opened;
    Press(Char(U'n'));
    // The prompt's 26 characters fill columns 22 to 47, which puts the input field at 48.
    return ScreenShows({TextAt(22, 4, "Enter node to configure : ")});
  }
  static ScreenFact Offers(const std::string& digits) {
    // Padding to the field's four columns makes old digits count as errors: "25" matches only if a
    // 7 typed after it is gone.
    std::string field = digits;
    field.resize(4, ' ');
    return TextAt(48, 4, field);
  }
  std::string Args() const {
    std::ostringstream text;
    // A file that does not exist gives an empty string, the same as a run without arguments.
    text << std::ifstream(dir_.Path() / "args").rdbuf();
    return text.str();
  }
};

TEST_F(NodePromptTest, OffersOneWithoutTaskAndEscapeRunsNothing) {
  ASSERT_TRUE(OpenThePrompt(Options()));
  // 0x1A is light green on blue, the field's own colour. The corner at column 20 of row 3 stands
  // where the KorUtils pull-down has its right-hand one, so it shows that the prompt's frame is
  // drawn over it.
  ASSERT_TRUE(ScreenShows({Offers("1"), CellsInAttr({48, 4, 51, 4}, 0x1A),
                           CellsInAttr({22, 4, 47, 4}, 0x0B), TextAt(20, 3, "\u2552")}));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), kNodifyItem)}));
  EXPECT_FALSE(fs::exists(dir_.Path() / "args"));
}

TEST_F(NodePromptTest, TheNodeOfTaskIsConfirmedWithEnter) {
  ProgramOptions options = Options();
  // The blanks cannot be seen in the padded field; it is the exact "-n3" below that shows they are
  // not passed on.
  options.env["TASK"] = "3  ";
  ASSERT_TRUE(OpenThePrompt(options));
  ASSERT_TRUE(ScreenShows({Offers("3")}));
  ASSERT_TRUE(Press(kEnter));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), kNodifyItem)}));
  EXPECT_EQ(Args(), "-n3");
}

// Covers both sides of the limit: 257 is refused and 256 accepted. The first digit typed replaces
// the offered 1, as the field then reads 257 and not 1257.
TEST_F(NodePromptTest, ANodeOutOfRangeIsRefusedUntilAGoodOne) {
  ASSERT_TRUE(OpenThePrompt(Options()));
  for (char32_t ch : {U'2', U'5', U'7'}) ASSERT_TRUE(Press(Char(ch)));
  ASSERT_TRUE(ScreenShows({Offers("257")}));
  ASSERT_TRUE(Press(kEnter));
  // The refused Enter brings no new screen to wait for. Had 257 been accepted, the prompt would be
  // gone and Backspace could not leave 25 in the field.
  ASSERT_TRUE(Press(Keystroke{VTERM_KEY_BACKSPACE}));
  ASSERT_TRUE(ScreenShows({Offers("25")})) << "the prompt stays with the text as typed";
  ASSERT_TRUE(Press(Char(U'6')));
  ASSERT_TRUE(ScreenShows({Offers("256")}));
  ASSERT_TRUE(Press(kEnter));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), kNodifyItem)}));
  EXPECT_EQ(Args(), "-n256");
}

// The default picture "Hh:mm:sste": a blank or 1, a digit, ':', two digits, ':', two digits,
// then am or pm.
bool LooksLikeTheTime(const std::string& text) {
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  // The length is tested first, so the indexes up to 9 are in range. " 9:05:30pm" passes: the
  // blank at 0, colons at 2 and 5, p and m at 8 and 9.
  return text.size() == 10 && (text[0] == ' ' || text[0] == '1') && digit(1) && text[2] == ':' &&
         digit(3) && digit(4) && text[5] == ':' && digit(6) && digit(7) &&
         (text[8] == 'a' || text[8] == 'p') && text[9] == 'm';
}

TEST_F(NodePromptTest, TheClockRunsOnTheBarsRow) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    // Column 72 holds the first colon of the time, which starts at 70.
    return LooksLikeTheTime(screen.RowText(2, 70, 79)) && HasAttr(screen.CellAt(72, 2), 0x0A);
  })) << term_.Screen().RowText(2);
  const std::string first = term_.Screen().RowText(2, 70, 79);
  EXPECT_TRUE(term_.WaitFor([&first](const Emulator& screen) {
    return screen.RowText(2, 70, 79) != first;
  })) << "the clock moves on";
}

// The clock is written while the prompt waits; the cursor goes back into the field after each
// tick.
TEST_F(NodePromptTest, TheCursorStaysInTheFieldWhileTheClockRuns) {
  ASSERT_TRUE(OpenThePrompt(Options()));
  // The cursor may be away at the clock when the prompt appears, so its place is waited for and
  // not read at once.
  ASSERT_TRUE(term_.WaitFor([](const Emulator& screen) {
    const TermCursor cursor = screen.Cursor();
    return cursor.visible && cursor.row == 4 && cursor.col >= 48 && cursor.col <= 51;
  })) << term_.Screen().Dump();
  const TermCursor inField = term_.Screen().Cursor();
  for (int tick = 0; tick < 2; ++tick) {
    // Read anew on each pass, so that the second pass needs a further tick.
    const std::string shown = term_.Screen().RowText(2, 70, 79);
    EXPECT_TRUE(term_.WaitFor([&](const Emulator& screen) {
      const TermCursor cursor = screen.Cursor();
      // Time and cursor are tested on the same screen: between the new digits and the cursor's
      // return there is a moment when only the time is right. No key is pressed, so the column
      // must be exactly the one noted before.
      return screen.RowText(2, 70, 79) != shown && cursor.visible && cursor.col == inField.col &&
             cursor.row == inField.row;
    })) << "after a tick the cursor is not back in the field\n"
        << term_.Screen().Dump();
  }
}

}  // namespace
}  // namespace kor::e2e
