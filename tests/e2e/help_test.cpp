// The help key in the setup screen opens the help file at the field's topic; without the file
// it does nothing.
#include <filesystem>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr Keystroke kF1{static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))};
constexpr Keystroke kTab{VTERM_KEY_TAB};

using HelpTest = MenuTest;

TEST_F(HelpTest, HelpKeyInAFieldShowsItsTopicUntilEscape) {
  ASSERT_TRUE(OpenSetup(Options()));
  ASSERT_TRUE(Press(kTab));
  ASSERT_TRUE(ScreenShows({RowIs(25, "Enter time picture [eg Hh:mm:sste for 10:32:23pm]")}));
  ASSERT_TRUE(Press(kF1));
  ASSERT_TRUE(ScreenShows({TextAt(10, 7, "\u2552"), TextAt(33, 7, " Time picture "),
                           TextAt(12, 8, "Time picture"), TextAt(70, 21, "\u255B"),
                           CellsOnBackground({11, 9, 69, 20}, 3)}));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows(
      {TextAt(12, 9, "Time picture   : Hh:mm:sste"), TextAt(32, 7, " KorTools Setup ")}));
  ASSERT_TRUE(Press(kEsc));
  EXPECT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
}

// Laid out as installed: the program in bin/, its help file in share/kortools/ beside bin/,
// and neither in the current directory nor on PATH.
TEST_F(HelpTest, ACopyFindsItsHelpInTheDataDirectoryBesideItsOwn) {
  const fs::path bin = dir_.Path() / "copy" / "bin";
  const fs::path data = dir_.Path() / "copy" / "share" / "kortools";
  fs::create_directories(bin);
  fs::create_directories(data);
  fs::copy_file(KortoolsBinary(), bin / "kortools");
  fs::copy_file(fs::path(KortoolsBinary()).parent_path() / "toolshlp.hlp", data / "toolshlp.hlp");
  ProgramOptions options = Options();
  options.program = (bin / "kortools").string();
  ASSERT_TRUE(OpenSetup(options));
  ASSERT_TRUE(Press(kF1));
  EXPECT_TRUE(ScreenShows(
      {TextAt(10, 7, "\u2552"), TextAt(33, 7, " Screen saver "), TextAt(12, 8, "Screen saver")}));
}

TEST_F(HelpTest, WithoutTheHelpFileTheHelpKeyDoesNothing) {
  const fs::path bin = dir_.Path() / "bin";
  fs::create_directory(bin);
  fs::copy_file(KortoolsBinary(), bin / "kortools");
  ProgramOptions options = Options();
  options.program = (bin / "kortools").string();
  ASSERT_TRUE(OpenSetup(options));
  ASSERT_TRUE(Press(kF1));
  // The help key was the field's first key, so the digit no longer replaces the text.
  ASSERT_TRUE(Press(Char(U'8')));
  EXPECT_TRUE(ScreenShows({TextAt(29, 8, "83 "), TextAt(32, 7, " KorTools Setup ")}))
      << "editing goes on with no window in the way";
}

}  // namespace
}  // namespace kor::e2e
