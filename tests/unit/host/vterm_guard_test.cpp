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
      // A byte from 80h up ends the control sequence unfinished, and both are left out.
      {"BrokenOffAfterATitle", {"\x1b]0;t\x1b[?\x80x"}, "\x1b]0;t\x18x"},
      {"PassedOnWhole", {"\x1b]0;t\x1b[1m"}, "\x1b]0;t\x1b[1m"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Passed(c.pieces), c.passed);
  }
}

// The plain runs of the last piece: where they stand in what it passed, as text.
std::vector<std::string> PlainRunsOfTheLast(const std::vector<std::string>& pieces) {
  VTermGuard guard;
  std::string passed;
  for (const std::string& piece : pieces) passed = guard.Pass(piece);
  std::vector<std::string> runs;
  for (const VTermGuard::TextRun& run : guard.PlainRuns()) {
    runs.push_back(passed.substr(run.offset, run.length));
  }
  return runs;
}

// Printable ASCII outside sequences is plain until the child sends anything that may change
// how libvterm prints it; colours, moves, erases, a title and curses' redundant designation
// change nothing.
TEST(VTermGuardTest, TellsPlainTextUntilSomethingMayChangeHowItPrints) {
  struct PlainCase {
    const char* name;
    std::vector<std::string> pieces;
    std::vector<std::string> runs;
  };
  const PlainCase cases[] = {
      {"TextAroundCommonSequences",
       {"ab\x1b[1;31mcd\x1b[2;5H\x1b[Kef\x1b(Bgh\r\nij\x1b]0;title\x07kl"},
       {"ab", "cd", "ef", "gh", "ij", "kl"}},
      {"NotInsideSequences", {"\x1b[12;34Hx\x1b]0;a b\x1b\\y"}, {"x", "y"}},
      {"UnicodeTextBetween", {"caf\xc3\xa9 ok"}, {"caf", " ok"}},
      {"InsertMode", {"ab\x1b[4hcd"}, {}},
      {"ModesThatLeavePrintingAlone",
       {"ab\x1b[?2004h\x1b[?25;1049lcd\x1b[?1h\x1b[?1000;1006hef"},
       {"ab", "cd", "ef"}},
      {"OriginMode", {"ab\x1b[?6hcd"}, {}},
      {"AutowrapAmongOthers", {"ab\x1b[?25;7lcd"}, {}},
      {"APrivateModeOfNone", {"ab\x1b[?hcd"}, {}},
      {"Margins", {"ab\x1b[2;5scd"}, {}},
      {"ShiftOut",
       {"ab\x0e"
        "cd"},
       {}},
      {"ACharacterSet", {"ab\x1b(0cd"}, {}},
      {"ADeviceControlString", {"ab\x1bPq\x1b\\cd"}, {}},
      {"IllFormedUtf8",
       {"ab\xff"
        "cd"},
       {}},
      {"AStrayContinuation",
       {"ab\x80"
        "cd"},
       {}},
      {"AnUnfinishedCharacter",
       {"ab\xe2\x82"
        "cd"},
       {}},
      {"ACharacterCutByAControl",
       {"ab\xca\x01\x9a"
        "cd"},
       {}},
      {"ACharacterCutByASequence",
       {"ab\xca\x1b[1m\x9a"
        "cd"},
       {}},
      {"ACharacterLeftUnfinishedAtTheEnd", {"ab\xe6"}, {}},
      {"ACharacterFinishedInTheNextBytes", {"ab\xe6", "\x97\xa5" "cd"}, {"cd"}},
      {"ForGood", {"ab", "\x1b[4h", "\x1b[4lcd"}, {}},
      {"TheBytesBeforeStayAsTheyWere", {"ab", "\x1b[4h"}, {}},
  };
  for (const PlainCase& c : cases) {
    EXPECT_EQ(PlainRunsOfTheLast(c.pieces), c.runs) << c.name;
  }
}

}  // namespace
}  // namespace kor
