// The cursor position the program asks of the terminal as it takes the full screen: asked only
// in raw mode once the full screen is sure to come, so that no answer is left for the shell.
#include <termios.h>

#include <string>
#include <string_view>

#include "sys/exit_codes.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"

namespace kor::e2e {
namespace {

constexpr std::string_view kAskCursor = "\x1b[6n";

class CursorRequestTest : public TerminalTest {
 protected:
  bool Asked() const { return term_.Transcript().find(kAskCursor) != std::string::npos; }
};

// Curses cannot start without a descriptor for the terminfo entry: the program gives up before
// the full screen, and no answer is on its way to the shell.
TEST_F(CursorRequestTest, AFailedStartAsksNothing) {
#ifdef KORTOOLS_SANITIZED
  GTEST_SKIP() << "the sanitizers test memory through descriptors of their own (a pipe), which "
                  "the limit leaves none for";
#endif
  ProgramOptions options = Options();
  options.openFileLimit = 5;
  // A leak check at exit needs descriptors the limit leaves none for.
  options.env["ASAN_OPTIONS"] = "detect_leaks=0";
  ASSERT_TRUE(term_.Start(options));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_EQ(status.code, kExitNoTerminal) << ::testing::PrintToString(status);
  EXPECT_FALSE(Asked()) << ::testing::PrintToString(term_.Transcript());
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), kLoaderLine);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 2), "KorTools could not take over the terminal");
  for (int row = 3; row <= kTermRows; ++row) EXPECT_EQ(TrimmedRow(term_.Screen(), row), "");
  termios modes{};
  ASSERT_TRUE(term_.Modes(modes));
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

}  // namespace
}  // namespace kor::e2e
