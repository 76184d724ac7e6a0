// --log=FILE: a line appended for every utility and shell run, a log that cannot be opened
// stopping the program before the full screen, a write that fails losing only its line.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/harness/plain_run.h"
#include "tests/e2e/menu_fixture.h"

namespace kor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kExitUsage = 2;
const std::string kEarlier = "an earlier line\n";

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts(1);
  for (const char c : text) {
    if (c == at) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  return parts;
}

// A log line's fields, with the time and duration checked for their form.
struct LogLine {
  std::string node, command, outcome;
};

::testing::AssertionResult ReadLine(const std::string& line, LogLine& read) {
  const std::vector<std::string> fields = Split(line, '\t');
  if (fields.size() != 5) return ::testing::AssertionFailure() << "not five fields: " << line;
  if (!std::regex_match(fields[0], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)")))
    return ::testing::AssertionFailure() << "no time: " << fields[0];
  if (!std::regex_match(fields[4], std::regex(R"(\d+\.\d{3}s)")))
    return ::testing::AssertionFailure() << "no duration: " << fields[4];
  read = {fields[1], fields[2], fields[3]};
  return ::testing::AssertionSuccess();
}

class RunLogTest : public MenuTest {
 protected:
  ProgramOptions LogOptions() const {
    ProgramOptions options = Options();
    options.args = {"--log=runs.log"};
    options.env["TASK"] = "5";
    options.env["COMSPEC"] = (dir_.Path() / "shell").string();
    return options;
  }
  void MakeScript(const std::string& name, const std::string& body) const {
    ASSERT_TRUE(dir_.WriteFile(name, "#!/bin/sh\n" + body, fs::perms(0755)));
  }
  // The lines after the earlier one, which must be kept as it was.
  std::vector<std::string> NewLines() const {
    const std::string log = dir_.ReadFile("runs.log");
    EXPECT_TRUE(log.starts_with(kEarlier)) << log;
    if (!log.ends_with('\n')) return {"(unfinished) " + log};
    std::vector<std::string> lines = Split(log.substr(kEarlier.size()), '\n');
    lines.pop_back();
    return lines;
  }
};

// An item of a pull-down, or the shell (no pull-down) from the bar.
struct RunCase {
  const char* name;
  const PullDown& (*pullDown)();
  char32_t letter;
  int item;
  std::string node;
  std::string command;  // "shell" for the shell's full name
  std::string outcome;
};

const RunCase kRunCases[] = {
    {"Utility", KorUtilsPullDown, U'o', 5, "TASK=5", "KORFILE.EXE -pack -sort -update", "exit 3"},
    {"Signal", KorUtilsPullDown, U'k', 1, "TASK=5", "KORED.EXE", "signal 11 (Segmentation fault)"},
    {"NodeAskedFor", KorUtilsPullDown, U'n', 0, "node=5", "NODIFY.EXE -n5", "exit 0"},
    {"FailedStart", MailPullDown, U'b', 4, "TASK=5", "BASEPAK.EXE -cleanup -linkall",
     "not started: 2 File not found"},
    {"Shell", nullptr, 0, 0, "TASK=5", "shell", "exit 0"},
};

class RunLineTest : public RunLogTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  ::testing::AssertionResult Run() {
    const RunCase& c = GetParam();
    if (!c.pullDown) {
      if (!Press(Alt(U's'))) return ::testing::AssertionFailure() << "key not sent";
      if (auto in = ScreenShows({RowIs(3, "in the shell")}); !in) return in;
      if (!term_.Send("\r")) return ::testing::AssertionFailure() << "line not sent";
      return ScreenShows({BarOnlyShows(FilePullDown())});
    }
    if (auto opened = OpenFromTheBar(c.pullDown()); !opened) return opened;
    if (!Press(Char(c.letter))) return ::testing::AssertionFailure() << "key not sent";
    if (c.node.starts_with("node=")) {
      if (auto asked = ScreenShows({TextAt(22, 4, "Enter node to configure : 5")}); !asked)
        return asked;
      if (!Press(kEnter)) return ::testing::AssertionFailure() << "key not sent";
    }
    if (c.outcome.starts_with("not started")) return ScreenShows({TextAt(37, 10, " Error ")});
    return ScreenShows({MenuShows(c.pullDown(), c.item)});
  }
};

TEST_P(RunLineTest, AppendsOneLineWithTheRunsOutcome) {
  MakeScript("KORFILE.EXE", "exit 3\n");
  MakeScript("KORED.EXE", "kill -SEGV $$\n");
  MakeScript("NODIFY.EXE", "exit 0\n");
  MakeScript("shell", "echo 'in the shell'\nread line\n");
  ASSERT_TRUE(dir_.WriteFile("runs.log", kEarlier));
  ASSERT_TRUE(StartAtTheBar(LogOptions()));
  ASSERT_TRUE(Run());
  // The line is written before the menu comes back.
  const std::vector<std::string> lines = NewLines();
  ASSERT_EQ(lines.size(), 1u) << dir_.ReadFile("runs.log");
  LogLine line;
  ASSERT_TRUE(ReadLine(lines[0], line));
  EXPECT_EQ(line.node, GetParam().node);
  const std::string command =
      GetParam().command == "shell" ? (dir_.Path() / "shell").string() : GetParam().command;
  EXPECT_EQ(line.command, command);
  EXPECT_EQ(line.outcome, GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(Runs, RunLineTest, ::testing::ValuesIn(kRunCases), CaseName());

TEST_F(RunLogTest, TwoRunsGiveTwoLinesInTheirOrder) {
  MakeScript("KORFILE.EXE", "exit 0\n");
  MakeScript("KORED.EXE", "exit 1\n");
  ASSERT_TRUE(dir_.WriteFile("runs.log", kEarlier));
  ASSERT_TRUE(StartAtTheBar(LogOptions()));
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'o')));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 5)}));
  ASSERT_TRUE(Press(Char(U'k')));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 1)}));
  const std::vector<std::string> lines = NewLines();
  ASSERT_EQ(lines.size(), 2u);
  LogLine first, second;
  ASSERT_TRUE(ReadLine(lines[0], first));
  ASSERT_TRUE(ReadLine(lines[1], second));
  EXPECT_EQ(first.command, "KORFILE.EXE -pack -sort -update");
  EXPECT_EQ(first.outcome, "exit 0");
  EXPECT_EQ(second.command, "KORED.EXE");
  EXPECT_EQ(second.outcome, "exit 1");
}

// Two KorTools on two nodes share one log, their utilities ending at the same moment: every
// line arrives whole and none is lost.
TEST_F(RunLogTest, TwoProgramsOnOneLogWriteWholeLines) {
  MakeScript("KORFILE.EXE", "echo waiting\nwhile [ ! -e go ]; do sleep 0.01; done\nexit 3\n");
  ASSERT_TRUE(dir_.WriteFile("runs.log", kEarlier));
  PtyTerminal other;
  ProgramOptions otherOptions = LogOptions();
  otherOptions.env["TASK"] = "6";
  ASSERT_TRUE(StartAtTheBar(LogOptions()));
  ASSERT_TRUE(other.Start(otherOptions));
  const auto shows = [](PtyTerminal& terminal, const std::vector<ScreenFact>& facts) {
    return terminal.WaitFor(
        [&](const Emulator& screen) { return Problems(screen, facts).empty(); });
  };
  ASSERT_TRUE(shows(other, {BarOnlyShows(FilePullDown())}));
  for (PtyTerminal* terminal : {&term_, &other}) {
    ASSERT_TRUE(terminal->PressChar(KorUtilsPullDown().barHotLetter));
    ASSERT_TRUE(shows(*terminal, {MenuShows(KorUtilsPullDown(), 0)}));
  }
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    for (PtyTerminal* terminal : {&term_, &other}) {
      ASSERT_TRUE(terminal->PressChar(U'o'));
      ASSERT_TRUE(shows(*terminal, {RowIs(1, "waiting")}));
    }
    ASSERT_TRUE(dir_.WriteFile("go", ""));
    for (PtyTerminal* terminal : {&term_, &other}) {
      ASSERT_TRUE(shows(*terminal, {MenuShows(KorUtilsPullDown(), 5)}));
    }
    fs::remove(dir_.Path() / "go");
  }
  const std::vector<std::string> lines = NewLines();
  ASSERT_EQ(lines.size(), 2u * kRounds) << dir_.ReadFile("runs.log");
  std::map<std::string, int> perNode;
  for (const std::string& text : lines) {
    LogLine line;
    ASSERT_TRUE(ReadLine(text, line));
    EXPECT_EQ(line.command, "KORFILE.EXE -pack -sort -update");
    EXPECT_EQ(line.outcome, "exit 3");
    ++perNode[line.node];
  }
  EXPECT_EQ(perNode, (std::map<std::string, int>{{"TASK=5", kRounds}, {"TASK=6", kRounds}}));
}

// The disk has no room for the line (the file size limit stands in): the line is lost, the
// program goes on and the screen is as without a log.
TEST_F(RunLogTest, ALineThatCannotBeWrittenIsLostAndNothingElse) {
  MakeScript("KORFILE.EXE", "exit 3\n");
  ASSERT_TRUE(dir_.WriteFile("runs.log", kEarlier));
  ProgramOptions options = LogOptions();
  options.fileSizeLimit = kEarlier.size();
  ASSERT_TRUE(StartAtTheBar(options));
  ASSERT_TRUE(OpenFromTheBar(KorUtilsPullDown()));
  ASSERT_TRUE(Press(Char(U'o')));
  ASSERT_TRUE(ScreenShows({MenuShows(KorUtilsPullDown(), 5)}));
  EXPECT_EQ(dir_.ReadFile("runs.log"), kEarlier);
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(KorUtilsPullDown())}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
}

struct OpenCase {
  const char* name;
  std::string log;  // under the case's directory
  std::string reason;
};

const OpenCase kOpenCases[] = {
    {"MissingDirectory", "no/such/dir/runs.log", "No such file or directory"},
    {"Directory", "adir", "Is a directory"},
    {"Fifo", "afifo", "not a regular file"},
    {"NoPermission", "locked/runs.log", "Permission denied"},
};

class OpenFailureTest : public TerminalTest, public ::testing::WithParamInterface<OpenCase> {
 protected:
  void SetUp() override {
    TerminalTest::SetUp();
    fs::create_directory(dir_.Path() / "adir");
    fs::create_directory(dir_.Path() / "locked");
    fs::permissions(dir_.Path() / "locked", fs::perms(0555));
    ASSERT_EQ(mkfifo((dir_.Path() / "afifo").c_str(), 0644), 0);
  }
  ProgramOptions CaseOptions() const {
    ProgramOptions options = Options();
    options.unprivileged = true;
    options.args = {"--log=" + (dir_.Path() / GetParam().log).string()};
    return options;
  }
  std::string Message() const {
    return "kortools: cannot open log " + (dir_.Path() / GetParam().log).string() + ": " +
           GetParam().reason + "\n";
  }
};

TEST_P(OpenFailureTest, StopsBeforeTheFullScreenWithTheReason) {
  const PlainRun run = RunWithoutTerminal(CaseOptions(), Soon());
  EXPECT_TRUE(run.status.ended);
  EXPECT_EQ(run.status.code, kExitUsage);
  EXPECT_EQ(run.output, Message());
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"adir", "afifo", "locked"}));
  EXPECT_TRUE(fs::is_empty(dir_.Path() / "locked"));

  ASSERT_TRUE(term_.Start(CaseOptions()));
  const ExitStatus status = term_.WaitForExit();
  EXPECT_EQ(status.code, kExitUsage);
  EXPECT_FALSE(term_.Screen().AltScreenEverOn());
  EXPECT_TRUE(ScreenShows({TextAt(1, 1, "kortools: cannot open log ")}));
}

INSTANTIATE_TEST_SUITE_P(Logs, OpenFailureTest, ::testing::ValuesIn(kOpenCases), CaseName());

}  // namespace
}  // namespace kor::e2e
