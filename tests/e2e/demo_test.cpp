// The demo board: in a copy of demo/, every utility item of the menu starts its stand-in,
// which shows the command line it got and waits for Enter before the menu comes back.
#include <cctype>
#include <filesystem>
#include <string>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

struct DemoCase {
  const char* name;
  const PullDown& (*pullDown)();
  int item;
  const char* program;
  const char* commandLine;  // as the stand-in shows it: the program and its arguments
};

// item counts from 0 and indexes the pull-down's items, so a row here has to move along when the
// menu's order changes.
const DemoCase kCases[] = {
    {"KorMailScan", MailPullDown, 0, "KORMAIL.EXE", "KORMAIL.EXE -scan"},
    {"KorMailToss", MailPullDown, 1, "KORMAIL.EXE", "KORMAIL.EXE -toss"},
    {"KorNetExport", MailPullDown, 2, "KORNET.EXE", "KORNET.EXE -export"},
    {"KorNetImport", MailPullDown, 3, "KORNET.EXE", "KORNET.EXE -import"},
    {"BasePak", MailPullDown, 4, "BASEPAK.EXE", "BASEPAK.EXE -cleanup -linkall"},
    {"KorLink", MailPullDown, 5, "KORLINK.EXE", "KORLINK.EXE"},
    {"Nodify", KorUtilsPullDown, 0, "NODIFY.EXE", "NODIFY.EXE -n1"},
    {"KorEd", KorUtilsPullDown, 1, "KORED.EXE", "KORED.EXE"},
    {"Phrasely", KorUtilsPullDown, 2, "PHRASELY.EXE", "PHRASELY.EXE"},
    {"KorMenu", KorUtilsPullDown, 3, "KORMENU.EXE", "KORMENU.EXE"},
    {"Dirax", KorUtilsPullDown, 4, "DIRAX.EXE", "DIRAX.EXE"},
    {"KorFile", KorUtilsPullDown, 5, "KORFILE.EXE", "KORFILE.EXE -pack -sort -update"},
    {"RostPack", KorUtilsPullDown, 6, "ROSTPACK.EXE", "ROSTPACK.EXE"},
    {"Logon", KorUtilsPullDown, 7, "KOR.EXE", "KOR.EXE -L"},
};

class DemoTest : public MenuTest, public ::testing::WithParamInterface<DemoCase> {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    // The copy lands in the case's own directory, which the base class has to set up first.
    // Symbolic links are recreated as links instead of being followed. A failing copy throws,
    // which GoogleTest reports as a failure of the case.
    fs::copy(KORTOOLS_DEMO_DIR, dir_.Path(),
             fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
  static Keystroke HotLetter(const MenuItem& item) {
    // hotPos counts from 1, so 1 picks label[0]; it must not be 0. The cast to unsigned char is
    // needed because std::tolower is undefined for negative values other than EOF.
    const auto letter = static_cast<unsigned char>(item.label[item.hotPos - 1]);
    return Char(static_cast<char32_t>(std::tolower(letter)));
  }
};

TEST_P(DemoTest, EveryUtilityItemStartsItsStandIn) {
  const DemoCase& c = GetParam();
  const PullDown& pullDown = c.pullDown();
  ProgramOptions options = Options();
  options.env["COMSPEC"] = "/bin/sh";
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(OpenFromTheBar(pullDown));
  ASSERT_TRUE(Press(HotLetter(pullDown.items[static_cast<std::size_t>(c.item)])));
  // This item first asks for a node number. Enter accepts the 1 already shown, which is where the
  // -n1 of the expected command line comes from.
  if (std::string(c.program) == "NODIFY.EXE") {
    ASSERT_TRUE(ScreenShows({TextAt(22, 4, "Enter node to configure : 1")}));
    ASSERT_TRUE(Press(kEnter));
  }
  ASSERT_TRUE(ScreenShows({TextAt(1, 1, std::string("Demo board: ") + c.program + ", a stand-in"),
                           RowIs(3, std::string("Command line: ") + c.commandLine),
                           RowIs(5, "Directory: " + dir_.Path().string()),
                           TextAt(1, 7, "Press Enter to go back to KorTools.")}));
  ASSERT_TRUE(term_.Send("\r"));
  EXPECT_TRUE(ScreenShows({MenuShows(pullDown, c.item)}));
}

INSTANTIATE_TEST_SUITE_P(Items, DemoTest, ::testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace kor::e2e
