// Keys typed faster than a slow link carries the screen: a burst of cursor keys is read in
// pieces while the program waits to write, and every key of it still arrives whole.
#include <chrono>
#include <string>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

constexpr const char* kUtilities[] = {"KORMAIL.EXE",  "KORNET.EXE", "KORFILE.EXE",  "BASEPAK.EXE",
                                      "ROSTPACK.EXE", "KORED.EXE",  "PHRASELY.EXE", "KORMENU.EXE",
                                      "NODIFY.EXE",   "DIRAX.EXE",  "KORLINK.EXE",  "KOR.EXE"};
// More screen output than the pseudo-terminal holds, so the program waits on its writes with
// the rest of the burst unread.
constexpr int kArrows = 2000;
constexpr int kSlowLinkBytesPerSecond = 100'000;

class KeyBurstTest : public MenuTest {};

TEST_F(KeyBurstTest, ArrowsOnASlowLinkEachMoveOnceAndRunNothing) {
  for (const char* utility : kUtilities) {
    ASSERT_TRUE(
        dir_.WriteFile(utility, "#!/bin/sh\necho \"$0\" >> ran\n", std::filesystem::perms(0755)));
  }
  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(MailPullDown()));

  // Two letters no item carries go first, so that the pseudo-terminal's reads, which end
  // after 256, 4095 or 4096 bytes, end inside a Down. Right comes last: it opens the File
  // pull-down once every Down has been taken.
  std::string burst = "zz";
  for (int i = 0; i < kArrows; ++i) burst += "\x1b[B";
  burst += "\x1b[C";
  term_.ReadAtMost(kSlowLinkBytesPerSecond);
  ASSERT_TRUE(term_.Send(burst));
  ASSERT_TRUE(ScreenShows({MenuShows(FilePullDown(), 0)}));
  term_.ReadAtMost(0);

  ASSERT_TRUE(Press(kLeft));
  const int items = static_cast<int>(MailPullDown().items.size());
  EXPECT_TRUE(ScreenShows({MenuShows(MailPullDown(), kArrows % items)}));
  EXPECT_EQ(dir_.ReadFile("ran"), "");
}

// A link that brings each byte 60 ms after the one before: with ESCDELAY longer than that,
// an arrow stays an arrow, and Esc alone is still Esc.
TEST_F(KeyBurstTest, WithEscdelayArrowsWhoseBytesComeApartStayArrows) {
  ProgramOptions options = Options();
  options.env["ESCDELAY"] = "200";
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(term_.SendSpaced("\x1b[C", std::chrono::milliseconds(60)));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  ASSERT_TRUE(term_.SendSpaced("\x1bOD", std::chrono::milliseconds(60)));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  ASSERT_TRUE(term_.Send("\x1b"));
  ExpectFarewell();
}

}  // namespace
}  // namespace kor::e2e
