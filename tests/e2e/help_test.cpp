// The help key in the setup screen opens the help file at the field's topic; without the file
// it does nothing.
#include <filesystem>

#include "tests/e2e/menu_fixture.h"
#include "tests/support/special_files.h"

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

// A FIFO (which would block the open) or a device named toolshlp.hlp is passed over, and the
// search goes on to the real file further along: current directory, the program's own
// directory, then PATH.
struct NotAHelpFile {
  const char* name;
  test::SpecialFile kind;
  const char* where;     // relative to the test directory
  const char* realFile;  // where the help file itself lies
};

void PrintTo(const NotAHelpFile& notAFile, std::ostream* out) {
  *out << notAFile.name;
}

class HelpSearchTest : public HelpTest, public ::testing::WithParamInterface<NotAHelpFile> {};

TEST_P(HelpSearchTest, PassesOverWhatIsNotARegularFile) {
  const NotAHelpFile& notAFile = GetParam();
  for (const char* dir : {"bin", "path1", "path2"}) fs::create_directory(dir_.Path() / dir);
  if (!test::MakeSpecialFile(dir_.Path() / notAFile.where / "toolshlp.hlp", notAFile.kind)) {
    GTEST_SKIP() << "cannot be made here";
  }
  const fs::path built = fs::path(KortoolsBinary()).parent_path() / "toolshlp.hlp";
  fs::copy_file(built, dir_.Path() / notAFile.realFile / "toolshlp.hlp");
  fs::copy_file(KortoolsBinary(), dir_.Path() / "bin" / "kortools");
  ProgramOptions options = Options();
  options.program = (dir_.Path() / "bin" / "kortools").string();
  options.env["PATH"] =
      (dir_.Path() / "path1").string() + ":" + (dir_.Path() / "path2").string() + ":/usr/bin:/bin";
  ASSERT_TRUE(OpenSetup(options));
  ASSERT_TRUE(Press(kTab));
  ASSERT_TRUE(Press(kF1));
  EXPECT_TRUE(ScreenShows({TextAt(33, 7, " Time picture "), TextAt(12, 8, "Time picture")}));
  ASSERT_TRUE(Press(kEsc));
  EXPECT_TRUE(ScreenShows({TextAt(32, 7, " KorTools Setup ")}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, HelpSearchTest,
    ::testing::Values(
        NotAHelpFile{"FifoInTheCurrentDirectory", test::SpecialFile::kFifo, ".", "bin"},
        NotAHelpFile{"DeviceInTheCurrentDirectory", test::SpecialFile::kZeroDevice, ".", "bin"},
        NotAHelpFile{"FifoBesideTheProgram", test::SpecialFile::kFifo, "bin", "path1"},
        NotAHelpFile{"FifoOnThePath", test::SpecialFile::kFifo, "path1", "path2"}),
    CaseName());

}  // namespace
}  // namespace kor::e2e
