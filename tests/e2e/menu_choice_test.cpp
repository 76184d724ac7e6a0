// Choosing from the main menu: after an entry's action the menu comes back as it was, and
// every way out ends the program with the farewell line.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "product/product.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

struct ChoiceCase {
  const char* name;
  const PullDown* pullDown;
  int downs;  // moves before the key, so that a choice of the first item moves the highlight
  Keystroke key;
  int lands;            // the item highlighted afterwards
  const char* utility;  // the program the choice runs, as a stub that waits for a line; null: none
};

class MenuChoiceTest : public MenuTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MenuChoiceTest, LeavesThePullDownOpenOnTheChosenItem) {
  const ChoiceCase& c = GetParam();
  const PullDown& pullDown = *c.pullDown;
  if (c.utility != nullptr) {
    const std::filesystem::path stub = dir_.Path() / c.utility;
    std::ofstream(stub) << "#!/bin/sh\necho ready\nread line\n";
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  }
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(pullDown));
  ASSERT_TRUE(MoveDown(pullDown, c.downs));
  ASSERT_TRUE(Press(c.key));
  if (c.utility != nullptr) {
    // The utility runs on the cleared screen until it has read its line.
    ASSERT_TRUE(ScreenShows({RowIs(1, "ready"), RowIs(2, ""), RowIs(25, "")}));
    ASSERT_TRUE(term_.Send("\r"));
  }
  ASSERT_TRUE(ScreenShows({MenuShows(pullDown, c.lands)}));
  ASSERT_TRUE(term_.Running());

  // The menu takes keys again, carrying on from the same item.
  const int next = (c.lands + 1) % static_cast<int>(pullDown.items.size());
  ASSERT_TRUE(Press(kDown));
  EXPECT_TRUE(ScreenShows({MenuShows(pullDown, next)}));
}

INSTANTIATE_TEST_SUITE_P(
    Choices, MenuChoiceTest,
    ::testing::Values(
        ChoiceCase{"KorFileByHotLetter", &KorUtilsPullDown(), 0, Char(U'o'), 5, "KORFILE.EXE"},
        ChoiceCase{"KorFileByEnter", &KorUtilsPullDown(), 5, kEnter, 5, "KORFILE.EXE"},
        ChoiceCase{"LogonByHotLetter", &KorUtilsPullDown(), 0, Char(U'g'), 7, "KOR.EXE"},
        ChoiceCase{"KorLinkByHotLetter", &MailPullDown(), 0, Char(U'l'), 5, "KORLINK.EXE"},
        // No item carries z: nothing moves.
        ChoiceCase{"UnknownLetter", &FilePullDown(), 1, Char(U'z'), 1, nullptr}),
    CaseName());

// Centred between the about box's inner columns 17 and 64.
ScreenFact Centred(int row, const std::string& text) {
  return TextAt(40 - static_cast<int>(text.size()) / 2 + 1, row, text);
}

// The about box stands over the menu until a key, which closes it and does nothing else.
TEST_F(MenuTest, AboutBoxShowsUntilAKey) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
  ASSERT_TRUE(Press(Char(U'a')));
  ASSERT_TRUE(ScreenShows({
      TextAt(16, 9,
             "\u2552\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
             "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550 About "),
      TextAt(34, 11, "KorTools v1.00"),
      TextAt(27, 12, "Korvan v1.10g1 Utilities Menu"),
      Centred(17, std::string("Compiler : ") + kCompilerName),
      Centred(18, "Compile Date : 9 September 1994"),
      TextAt(65, 21, "\u255B"),
      CellsInAttr({17, 10, 64, 15}, 0x70),
      CellsOnBackground({66, 10, 67, 21}, 0),  // the shadow
      CellsOnBackground({18, 22, 67, 22}, 0),
  }));
  ASSERT_TRUE(Press(Char(U'x')));  // any key; x is also no hot letter of the pull-down
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 1), CellsOnBackground({40, 16, 60, 20}, 1)}));
  ASSERT_TRUE(Press(kDown));
  EXPECT_TRUE(ScreenShows({MenuShows(FilePullDown(), 2)}));
}

// The setup screen over the menu: F10 saves the record, Esc throws the changes away.
TEST_F(MenuTest, SetupScreenSavesWithF10) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
  ASSERT_TRUE(Press(Char(U'P')));
  ASSERT_TRUE(ScreenShows({TextAt(12, 8, "Screen saver   : 3"), TextAt(32, 7, " KorTools Setup "),
                           RowIs(25, "Enter screen save time in minutes [0 to disable]")}));
  ASSERT_TRUE(Press(Char(U'7')));
  ASSERT_TRUE(ScreenShows({TextAt(29, 8, "7  ")}));
  ASSERT_TRUE(Press(Keystroke{static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))}));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  std::ostringstream bytes;
  bytes << std::ifstream(dir_.Path() / "kortools.cfg", std::ios::binary).rdbuf();
  const std::string record = bytes.str();
  ASSERT_EQ(record.size(), 374u);
  EXPECT_EQ(record[0], 7);
  EXPECT_EQ(record.substr(4, 11), std::string("\x0AHh:mm:sste"));
}

TEST_F(MenuTest, SetupScreenEscapeWritesNothing) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(FilePullDown()));
  ASSERT_TRUE(Press(Char(U'p')));
  ASSERT_TRUE(ScreenShows({TextAt(12, 8, "Screen saver   : 3")}));
  ASSERT_TRUE(Press(Char(U'9')));
  ASSERT_TRUE(ScreenShows({TextAt(29, 8, "9  ")}));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  EXPECT_FALSE(std::filesystem::exists(dir_.Path() / "kortools.cfg"));
}

struct ExitCase {
  const char* name;
  const PullDown* pullDown;  // null: the key is pressed on the bar
  int downs;
  Keystroke key;
};

class MenuExitTest : public MenuTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(MenuExitTest, EndsWithTheFarewellLine) {
  const ExitCase& c = GetParam();
  ASSERT_TRUE(StartAtTheBar());
  if (c.pullDown != nullptr) {
    ASSERT_TRUE(OpenFromTheBar(*c.pullDown));
    ASSERT_TRUE(MoveDown(*c.pullDown, c.downs));
  }
  ASSERT_TRUE(Press(c.key));
  ExpectFarewell();
}

INSTANTIATE_TEST_SUITE_P(
    WaysOut, MenuExitTest,
    ::testing::Values(ExitCase{"EscapeOnTheBar", nullptr, 0, kEsc},
                      ExitCase{"AltQOnTheBar", nullptr, 0, Alt(U'q')},
                      ExitCase{"AltXOnTheBar", nullptr, 0, Alt(U'x')},
                      ExitCase{"AltXInAPullDown", &KorUtilsPullDown(), 2, Alt(U'x')},
                      ExitCase{"AltQInAPullDown", &MailPullDown(), 1, Alt(U'q')},
                      ExitCase{"EnterOnExit", &FilePullDown(), 3, kEnter},
                      ExitCase{"ExitByHotLetter", &FilePullDown(), 0, Char(U'e')}),
    CaseName());

}  // namespace
}  // namespace kor::e2e
