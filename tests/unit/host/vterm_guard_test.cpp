#include "ui/host/vterm_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kor {
namespace {

// The pieces as they come, and what goes on to libvterm.
struct GuardCase {
  const char* name;
  std::vector<std::string> pieces;
  std::string passed;
};

std::string Passed(const std::vector<std::string>& pieces) {
  VTermGuard guard;
  std::string passed;
  for (const std::string& piece : pieces) passed += guard.Pass(piece);
  return passed;
}

TEST(VTermGuardTest, LeavesOutOnlyAnAsciiDesignationWhileG0IsAscii) {
  const GuardCase cases[] = {
      {"Redundant",
       {"a\x1b(Bb"},
       "a\x18"
       "b"},
      {"AfterLineDrawing", {"\x1b(0q\x1b(Bx\x1b(B"}, "\x1b(0q\x1b(Bx\x18"},
      {"CutAnywhere",
       {"a\x1b", "(", "Bb\x1b(", "0"},
       "a\x18"
       "b\x1b(0"},
      {"OtherEscapes",
       {"\x1b[m\x1b)0\x1b"
        "7"},
       "\x1b[m\x1b)0\x1b"
       "7"},
      {"ResetMakesAsciiAgain",
       {"\x1b(0\x1b"
        "c\x1b(B"},
       "\x1b(0\x1b"
       "c\x18"},
      // libvterm forgets an escape another one breaks off
      {"EscEsc", {"\x1b\x1b(B"}, "\x18"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Passed(c.pieces), c.passed);
  }
}

int Separators(const std::string& bytes) {
  return static_cast<int>(
      std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == ';' || c == ':'; }));
}

TEST(VTermGuardTest, KeepsSixteenArgumentsOfASequenceAndNothingElseChanges) {
  std::string many = "\x1b[";
  for (int i = 1; i <= 30; ++i) many += std::to_string(i) + (i % 2 == 0 ? ":" : ";");
  many += "mtext;1:2";
  const std::string passed = Passed({many});
  EXPECT_EQ(passed.substr(0, 2), "\x1b[");
  EXPECT_EQ(Separators(passed.substr(0, passed.find('m'))), VTermGuard::kMostArguments - 1);
  EXPECT_EQ(passed.substr(passed.find('m')), "mtext;1:2");  // text behind it untouched
  EXPECT_EQ(passed.substr(2, 8), "1;2:3;4:");

  const std::string few = "\x1b[1;2;3H\x1b]0;a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q\x07\x1b(0";
  EXPECT_EQ(Passed({few}), few);
}

// A sequence cut by a read goes on counting in the next piece.
TEST(VTermGuardTest, CountsArgumentsAcrossPieces) {
  const std::string passed =
      Passed({"\x1b[1;2;3;4;5;6;7;8;9", ";10;11;12;13;14;15;16;17;18;19;20H"});
  EXPECT_EQ(Separators(passed), VTermGuard::kMostArguments - 1);
  EXPECT_EQ(passed.back(), 'H');
}

// However long a sequence goes on, what is held of it stays small, and its end still ends it.
TEST(VTermGuardTest, HoldsLittleOfAnEndlessSequence) {
  for (const char* start : {"\x1b[", "\x1b"}) {
    SCOPED_TRACE(start);
    VTermGuard guard;
    std::size_t passed = guard.Pass(start).size();
    const std::string body(1000, *start == '\x1b' && start[1] == '[' ? '1' : ' ');
    for (int i = 0; i < 1000; ++i) passed += guard.Pass(body).size();
    EXPECT_EQ(passed, 0u);
    const std::string end = guard.Pass("mx");
    EXPECT_LE(end.size(), 260u);
    EXPECT_EQ(end.substr(end.size() - 2), "mx");
  }
}

// A sequence left out, or stood in for, where a string was open still ends the string, as the
// escape that began it would have.
TEST(VTermGuardTest, ASequenceLeftOutAfterAStringStillEndsIt) {
  const GuardCase cases[] = {
      {"RepeatAfterATitle",
       {"a\x1b]0;t\x1b[2b"},
       "a\x1b]0;t\x18"
       "aa"},
      {"DesignationAfterATitle", {"\x1b]0;t\x1b(B"}, "\x1b]0;t\x18"},
      {"PassedOnWhole", {"\x1b]0;t\x1b[1m"}, "\x1b]0;t\x1b[1m"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Passed(c.pieces), c.passed);
  }
}

}  // namespace
}  // namespace kor
