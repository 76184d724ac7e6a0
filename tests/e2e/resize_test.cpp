// A window made too small and then large again inside the setup screen or the help viewer:
// the notice while small, then the same picture as before, and the dialog still at work.
#include <chrono>
#include <string>

#include "tests/e2e/menu_fixture.h"
#include "tests/e2e/harness/screen_picture.h"

namespace kor::e2e {
namespace {

constexpr Keystroke kF1{static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))};
constexpr Keystroke kTab{VTERM_KEY_TAB};
constexpr const char* kTimePromptLine = "Enter time picture [eg Hh:mm:sste for 10:32:23pm]";
constexpr const char* kScanPromptLine = "Additional command line switches for KorMail scanner";

enum class Dialog { SetupScreen, HelpViewer };

struct ResizeCase {
  const char* name;
  Dialog dialog;
  int rows;
  int cols;
};

class ResizeTest : public MenuTest, public ::testing::WithParamInterface<ResizeCase> {
 protected:
  // The setup screen with "-q" typed into the scanner's switches, or the help of the time
  // picture field over it.
  ::testing::AssertionResult Enter(Dialog dialog) {
    if (auto opened = OpenFromTheBar(FilePullDown()); !opened) return opened;
    Press(Char(U'p'));
    if (auto shown = ScreenShows({TextAt(32, 7, " KorTools Setup ")}); !shown) return shown;
    Press(kTab);
    if (auto moved = ScreenShows({RowIs(25, kTimePromptLine)}); !moved) return moved;
    if (dialog == Dialog::HelpViewer) {
      Press(kF1);
      return ScreenShows({TextAt(33, 7, " Time picture ")});
    }
    Press(kTab);
    term_.Send("-q");
    return ScreenShows({RowIs(25, kScanPromptLine), TextAt(29, 12, "-q ")});
  }
  // One more key: the dialog goes on where it was.
  ::testing::AssertionResult StillAtWork(Dialog dialog) {
    if (dialog == Dialog::HelpViewer) {
      Press(kEsc);
      return ScreenShows({TextAt(32, 7, " KorTools Setup "), RowIs(25, kTimePromptLine)});
    }
    Press(Char(U'w'));
    return ScreenShows({TextAt(29, 12, "-qw "), RowIs(25, kScanPromptLine)});
  }
};

TEST_P(ResizeTest, TheDialogComesBackExactlyWhenTheWindowIsLargeAgain) {
  const ResizeCase& c = GetParam();
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(Enter(c.dialog));
  ASSERT_TRUE(OutputSettles(std::chrono::milliseconds(300)));
  const ScreenPicture before = TakePicture(term_.Screen());

  ASSERT_TRUE(term_.Resize(c.rows, c.cols));
  ASSERT_TRUE(ScreenShows({RowIs(2, "Enlarge the window, or press Ctrl-\\ to quit.")}));
  ASSERT_TRUE(term_.Resize(25, 80));
  ASSERT_TRUE(ScreenShows({PictureIs(before)}));
  EXPECT_TRUE(StillAtWork(c.dialog));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ResizeTest,
                         ::testing::Values(ResizeCase{"SetupScreen", Dialog::SetupScreen, 20, 70},
                                           ResizeCase{"HelpViewer", Dialog::HelpViewer, 24, 80}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
