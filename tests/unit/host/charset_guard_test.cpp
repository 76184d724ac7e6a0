#include "ui/host/charset_guard.h"

#include <gtest/gtest.h>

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

TEST(CharsetGuardTest, LeavesOutOnlyAnAsciiDesignationWhileG0IsAscii) {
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
      {"EscEsc", {"\x1b\x1b(B"}, "\x1b\x18"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    CharsetGuard guard;
    std::string passed;
    for (const std::string& piece : c.pieces) passed += guard.Pass(piece);
    EXPECT_EQ(passed, c.passed);
  }
}

}  // namespace
}  // namespace kor
