// Without a usable terminal the program says why in one plain line and ends with 120,
// writing no escape sequence.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "sys/exit_codes.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/plain_run.h"

namespace kor::e2e {
namespace {

class NoTerminalTest : public TerminalTest {
 protected:
  // One non-empty line ended by a line break, of printable text only.
  static void ExpectOnePlainLine(std::string output) {
    std::erase(output, '\r');  // the terminal's line discipline turns \n into \r\n
    ASSERT_FALSE(output.empty());
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.back(), '\n') << output;
    EXPECT_GT(output.size(), 1u);
    const bool plain = std::all_of(output.begin(), output.end(), [](char c) {
      return c == '\n' || static_cast<unsigned char>(c) >= 0x20;
    });
    EXPECT_TRUE(plain) << "control characters in: " << ::testing::PrintToString(output);
  }
};

TEST_F(NoTerminalTest, WithoutATerminalSaysSoInOneLine) {
  const PlainRun run = RunWithoutTerminal(Options(), Soon());
  EXPECT_TRUE(run.status.ended);
  EXPECT_EQ(run.status.code, kExitNoTerminal);
  ExpectOnePlainLine(run.output);
}

struct UnusableTerm {
  const char* name;
  const char* term;  // nullptr: TERM is not set at all
};

class UnusableTermTest : public NoTerminalTest,
                         public ::testing::WithParamInterface<UnusableTerm> {};

TEST_P(UnusableTermTest, SaysSoInOneLine) {
  ProgramOptions options = Options();
  if (GetParam().term) {
    options.env["TERM"] = GetParam().term;
  } else {
    options.env.erase("TERM");
  }
  ASSERT_TRUE(term_.Start(options));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, kExitNoTerminal);
  ExpectOnePlainLine(term_.Transcript());
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
}

INSTANTIATE_TEST_SUITE_P(Terms, UnusableTermTest,
                         ::testing::Values(UnusableTerm{"Unknown", "nonexistent-term"},
                                           UnusableTerm{"Unset", nullptr}),
                         CaseName());

// A second terminal beside the test's, as a pseudo-terminal that takes what is written to it.
class OtherTerminal {
 public:
  OtherTerminal() {
    if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return;
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
  }
  ~OtherTerminal() {
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  OtherTerminal(const OtherTerminal&) = delete;
  OtherTerminal& operator=(const OtherTerminal&) = delete;

  int Slave() const { return slave_; }
  bool Modes(termios& modes) const { return tcgetattr(slave_, &modes) == 0; }
  // What has been written to it so far.
  std::string Written() const {
    std::string out;
    pollfd fd{master_, POLLIN, 0};
    char buffer[4096];
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) != 0) {
      const ssize_t got = read(master_, buffer, sizeof buffer);
      if (got <= 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return out;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag;
}

struct SplitStreams {
  const char* name;
  bool inputElsewhere;  // else the output is on the other terminal
};

class TwoTerminalsTest : public NoTerminalTest,
                         public ::testing::WithParamInterface<SplitStreams> {};

// Its modes would be set on one terminal and its screen drawn on the other: it refuses, and
// leaves both as they were. The line goes to standard error, on the test's terminal.
TEST_P(TwoTerminalsTest, RefusesAndLeavesBothAsTheyWere) {
  OtherTerminal other;
  ASSERT_GE(other.Slave(), 0);
  termios otherBefore{};
  ASSERT_TRUE(other.Modes(otherBefore));
  ProgramOptions options = Options();
  (GetParam().inputElsewhere ? options.input : options.output) = other.Slave();

  ASSERT_TRUE(term_.Start(options));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, kExitNoTerminal);
  ExpectOnePlainLine(term_.Transcript());
  EXPECT_NE(term_.Transcript().find("different terminals"), std::string::npos)
      << term_.Transcript();
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
  EXPECT_EQ(other.Written(), "");
  termios otherAfter{};
  ASSERT_TRUE(other.Modes(otherAfter));
  EXPECT_TRUE(SameModes(otherAfter, otherBefore));
  termios own{};
  ASSERT_TRUE(term_.Modes(own));
  EXPECT_NE(own.c_lflag & ICANON, 0u);
  EXPECT_NE(own.c_lflag & ECHO, 0u);
}

INSTANTIATE_TEST_SUITE_P(Streams, TwoTerminalsTest,
                         ::testing::Values(SplitStreams{"InputOnAnother", true},
                                           SplitStreams{"OutputOnAnother", false}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
