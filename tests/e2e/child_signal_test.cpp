// A utility that a signal ends, sent by itself or typed on the terminal while it runs: the
// menu comes back as it was, with no error window, and takes keys again.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kKorEdItem = 1;

struct ChildCase {
  const char* name;
  std::string script;  // the body of KORED.EXE
  std::string typed;   // typed once the utility shows "running"; empty: nothing
};

class ChildSignalTest : public MenuTest, public ::testing::WithParamInterface<ChildCase> {};

TEST_P(ChildSignalTest, TheMenuComesBackAndTakesKeys) {
  const ChildCase& c = GetParam();
  const fs::path utility = dir_.Path() / "KORED.EXE";
  std::ofstream(utility) << "#!/bin/sh\necho running\n" << c.script << "touch survived\n";
  fs::permissions(utility, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_all);

  ASSERT_TRUE(StartAtTheBar());
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'k')));
  if (!c.typed.empty()) {
    ASSERT_TRUE(ScreenShows({RowIs(1, "running")}));
    ASSERT_TRUE(term_.Send(c.typed));
  }
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), kKorEdItem)}));
  EXPECT_TRUE(term_.Running());
  EXPECT_FALSE(fs::exists(dir_.Path() / "survived")) << "the signal did not end the utility";
  ASSERT_TRUE(Press(kDown));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), kKorEdItem + 1)}));
  ASSERT_TRUE(Press(Alt(U'x')));
  ExpectFarewell();
}

INSTANTIATE_TEST_SUITE_P(
    Signals, ChildSignalTest,
    ::testing::Values(ChildCase{"Terminated", "kill -TERM $$\n", ""},
                      ChildCase{"Killed", "kill -KILL $$\n", ""},
                      ChildCase{"Segfault", "ulimit -c 0\nkill -SEGV $$\n", ""},
                      ChildCase{"HungUp", "kill -HUP $$\n", ""},
                      ChildCase{"CtrlCTyped", "read line\n", "\x03"},
                      ChildCase{"CtrlBackslashTyped", "ulimit -c 0\nread line\n", "\x1c"}),
    CaseName());

}  // namespace
}  // namespace kor::e2e
