// The main menu as the operator sees it: the bar, the pull-downs opened in every way, moving
// across the bar and down the pull-downs with the help line following, and Esc closing them.
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/harness/screen_picture.h"
#include "tests/e2e/menu_fixture.h"
#include "ui/screen/keys.h"

namespace kor::e2e {
namespace {

// Three steps right and three left bring the highlight round to File both times. The wraps are the
// third Right, from Mail to File, and the first Left, from File to Mail. The screen is checked
// after each key, so a skipped entry cannot be hidden by a correct end position.
TEST_F(MenuTest, HighlightMovesAcrossTheBarAndWrapsAtBothEnds) {
  ASSERT_TRUE(StartAtTheBar());
  const struct {
    Keystroke key;
    const PullDown& lands;
  } steps[] = {{kRight, KorUtilsPullDown()}, {kRight, MailPullDown()},    {kRight, FilePullDown()},
               {kLeft, MailPullDown()},      {kLeft, KorUtilsPullDown()}, {kLeft, FilePullDown()}};
  for (const auto& step : steps) {
    ASSERT_TRUE(Press(step.key));
    ASSERT_TRUE(ScreenShows({BarOnlyShows(step.lands)})) << "after moving to " << step.lands.name;
  }
}

enum class Way { Enter, Down, HotLetter, LowerHotLetter };

// The pointer refers to an entry of PullDowns(), not to a copy.
struct OpenCase {
  std::string name;
  const PullDown* pullDown;
  Way way;
};

std::vector<OpenCase> OpenCases() {
  const struct {
    const char* name;
    Way way;
  } ways[] = {{"Enter", Way::Enter},
              {"Down", Way::Down},
              {"HotLetter", Way::HotLetter},
              {"LowerHotLetter", Way::LowerHotLetter}};
  std::vector<OpenCase> cases;
  for (const PullDown& pullDown : PullDowns()) {
    for (const auto& way : ways) {
      // Three pull-downs by four ways give 12 cases, named like "FileByEnter". The std::string in
      // the middle is what makes the joining work, as two char pointers cannot be added.
      cases.push_back({pullDown.name + std::string("By") + way.name, &pullDown, way.way});
    }
  }
  return cases;
}

class MenuOpenTest : public MenuTest, public ::testing::WithParamInterface<OpenCase> {};

// Hot letters are pressed straight from File, while Enter and Down act on the highlighted entry
// and so need the highlight moved first. Both paths must end in the same screen.
TEST_P(MenuOpenTest, DrawsThePullDownWithItsFirstItemHighlighted) {
  const PullDown& pullDown = *GetParam().pullDown;
  ASSERT_TRUE(StartAtTheBar());
  const Way way = GetParam().way;
  if (way == Way::HotLetter || way == Way::LowerHotLetter) {
    // Typed with " File " highlighted, whichever pull-down it names.
    const char32_t letter = pullDown.barHotLetter;
    // The shift to lower case holds for A to Z only, which the table's F, K and M satisfy: F is
    // 0x46, and 0x46 - 0x41 + 0x61 is 0x66, f.
    ASSERT_TRUE(Press(Char(way == Way::HotLetter ? letter : letter - U'A' + U'a')));
  } else {
    // The index of the target is the number of Rights needed from File: none for File itself, two
    // for Mail.
    for (int entry = 1; entry <= BarIndex(pullDown); ++entry) {
      ASSERT_TRUE(Press(kRight));
      ASSERT_TRUE(ScreenShows({BarOnlyShows(PullDowns()[static_cast<std::size_t>(entry)])}));
    }
    ASSERT_TRUE(Press(way == Way::Enter ? kEnter : kDown));
  }
  // The rest of the background is untouched.
  std::vector<ScreenFact> facts = {MenuShows(pullDown, 0)};
  // The open pull-down is in this loop too, but its area is fully covered and adds no cells. With
  // KorUtils open, columns 9 to 16 of File's area are skipped and 2 to 8 must still be background.
  for (const PullDown& other : PullDowns()) {
    facts.push_back(BackgroundIn(other.area, pullDown.area));
  }
  EXPECT_TRUE(ScreenShows(facts));
}

INSTANTIATE_TEST_SUITE_P(Ways, MenuOpenTest, ::testing::ValuesIn(OpenCases()), CaseName());

struct SidewaysCase {
  const char* name;
  const PullDown* from;
  Keystroke key;
  const PullDown* to;
};

class MenuSidewaysTest : public MenuTest, public ::testing::WithParamInterface<SidewaysCase> {};

// The old area is checked apart from what the new one covers. From File to KorUtils that leaves
// columns 2 to 8; from File to Mail nothing overlaps, so the whole of File's area must be
// restored.
TEST_P(MenuSidewaysTest, OpensTheNeighbourAndPutsBackWhatLayUnderTheOldOne) {
  const SidewaysCase& c = GetParam();
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(*c.from));
  ASSERT_TRUE(Press(c.key));
  EXPECT_TRUE(ScreenShows({MenuShows(*c.to, 0), BackgroundIn(c.from->area, c.to->area)}));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MenuSidewaysTest,
    ::testing::Values(
        SidewaysCase{"FileRightToKorUtils", &FilePullDown(), kRight, &KorUtilsPullDown()},
        SidewaysCase{"KorUtilsRightToMail", &KorUtilsPullDown(), kRight, &MailPullDown()},
        SidewaysCase{"MailRightWrapsToFile", &MailPullDown(), kRight, &FilePullDown()},
        SidewaysCase{"FileLeftWrapsToMail", &FilePullDown(), kLeft, &MailPullDown()},
        SidewaysCase{"MailLeftToKorUtils", &MailPullDown(), kLeft, &KorUtilsPullDown()},
        SidewaysCase{"KorUtilsLeftToFile", &KorUtilsPullDown(), kLeft, &FilePullDown()}),
    CaseName());

// The parameter is a copy of the table's entry, which the facts recognise by its name.
class MenuPullDownTest : public MenuTest, public ::testing::WithParamInterface<PullDown> {};

TEST_P(MenuPullDownTest, HelpLineFollowsTheHighlightDownAndRoundTheEnds) {
  const PullDown& pullDown = GetParam();
  const int last = static_cast<int>(pullDown.items.size()) - 1;
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(pullDown));
  // Reaching the last item takes one Down fewer than there are items: 3 for File, 7 for KorUtils.
  ASSERT_TRUE(MoveDown(pullDown, last));
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({MenuShows(pullDown, 0)})) << "Down on the last item wraps to the first";
  // Pressed from the first item, where the wrap has just landed, so both ends are tested in one
  // run.
  ASSERT_TRUE(Press(kUp));
  EXPECT_TRUE(ScreenShows({MenuShows(pullDown, last)})) << "Up on the first item wraps to the last";
}

TEST_P(MenuPullDownTest, EscapeClosesThePullDownAndASecondOneEndsTheProgram) {
  const PullDown& pullDown = GetParam();
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(pullDown));
  ASSERT_TRUE(MoveDown(pullDown, 1));
  // Esc must close the pull-down from its second item as well, leaving this pull-down's entry
  // highlighted on the bar. Waiting for that screen keeps the two Esc keys apart.
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(pullDown)}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
}

INSTANTIATE_TEST_SUITE_P(PullDowns, MenuPullDownTest, ::testing::ValuesIn(PullDowns()), CaseName());

// Something else wrote over the menu (here straight onto KorTools' terminal): Ctrl-L paints
// it all again, the pull-down still open and no command taken from the key.
TEST_F(MenuTest, CtrlLPaintsTheWholeMenuAgain) {
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
  ASSERT_TRUE(OutputSettles(std::chrono::milliseconds(300)));
  const ScreenPicture before = TakePicture(term_.Screen());
  {
    std::ofstream elsewhere("/proc/" + std::to_string(term_.Pid()) + "/fd/1");
    elsewhere << "\x1b[H\x1b[2JNOISE FROM ELSEWHERE" << std::flush;
  }
  ASSERT_TRUE(ScreenShows({TextAt(1, 1, "NOISE FROM ELSEWHERE")}));
  ASSERT_TRUE(Press(Char(CtrlKey('L'))));
  EXPECT_TRUE(ScreenShows({PictureIs(before)}));
  ASSERT_TRUE(Press(kDown));
  EXPECT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 2)}));
}

}  // namespace
}  // namespace kor::e2e
