/*
 * Drives the program through a pseudo-terminal for the end-to-end tests, sending keys and waiting
 * for the screen each step should lead to. The steps build on one another: the program is started
 * at the bar, a pull-down is opened from there, and the highlight or the setup screen follows.
 * They share one terminal, and most return an assertion result, so a failed step hands its
 * explanation to the caller.
 */
#include "tests/e2e/menu_fixture.h"

#include "tests/e2e/harness/kortools_screen.h"

namespace kor::e2e {

::testing::AssertionResult MenuTest::StartAtTheBar() {
  return StartAtTheBar(Options());
}

::testing::AssertionResult MenuTest::StartAtTheBar(const ProgramOptions& options) {
  if (!term_.Start(options)) return ::testing::AssertionFailure() << "kortools did not start";
  return ScreenShows({BarOnlyShows(FilePullDown())});
}

bool MenuTest::Press(const Keystroke& stroke) {
  // A stroke carries either a special key or a character; VTERM_KEY_NONE marks the second kind.
  if (stroke.key != VTERM_KEY_NONE) return term_.PressKey(stroke.key, stroke.mod);
  return term_.PressChar(stroke.ch, stroke.mod);
}

::testing::AssertionResult MenuTest::OpenFromTheBar(const PullDown& pullDown) {
  // Needs the bare bar: in an open pull-down a letter chooses an item instead.
  if (!Press(Char(pullDown.barHotLetter))) return ::testing::AssertionFailure() << "no key sent";
  return ScreenShows({MenuShows(pullDown, 0)});
}

const std::vector<std::string>& PromptLines() {
  // In the order of the setup fields, since tests index it by field: 6 is KorFile.
  static const std::vector<std::string> lines = {
      "Enter screen save time in minutes [0 to disable]",
      "Enter time picture [eg Hh:mm:sste for 10:32:23pm]",
      "Additional command line switches for KorMail scanner",
      "Additional command line switches for KorMail tosser",
      "Additional command line switches for KorNet export",
      "Additional command line switches for KorNet import",
      "Command line switches for KorFile file base utility",
      "Command line switches for the message base compactor",
      "Command line switches for the user base compactor",
  };
  return lines;
}

::testing::AssertionResult MenuTest::OpenSetup(const ProgramOptions& options) {
  if (auto started = StartAtTheBar(options); !started) return started;
  if (auto opened = OpenFromTheBar(FilePullDown()); !opened) return opened;
  if (!Press(Char(U'p'))) return ::testing::AssertionFailure() << "no key sent";
  return ScreenShows({TextAt(12, 8, "Screen saver   : 3")});
}

::testing::AssertionResult MenuTest::MoveDown(const PullDown& pullDown, int times) {
  // Counts from a highlight on item 0 without wrapping, so times must stay below the number of
  // items.
  for (int item = 1; item <= times; ++item) {
    if (!Press(kDown)) return ::testing::AssertionFailure() << "no key sent";
    if (auto shown = ScreenShows({MenuShows(pullDown, item)}); !shown) return shown;
  }
  return ::testing::AssertionSuccess();
}

bool MenuTest::OutputSettles(std::chrono::milliseconds window) {
  const Deadline deadline = Soon();
  while (std::chrono::steady_clock::now() < deadline) {
    const auto before = term_.OutputBytes();
    term_.PumpFor(window);
    // Settled means one whole window without a new byte; the deadline is checked only between
    // windows.
    if (term_.OutputBytes() == before) return true;
  }
  return false;
}

void MenuTest::ExpectFarewell() {
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, 0);
  EXPECT_TRUE(ScreenShows({AltScreenIs(false), RowIs(1, std::string(kLoaderLine)),
                           RowIs(2, std::string(kFarewellLine))}));
}

}  // namespace kor::e2e
