#include "app/run_log.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/run_log_reader.h"
#include "tests/support/run_results.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace kor {
namespace {

using test::Ended;
using test::NotStarted;

using test::LogFields;
using test::LogWords;
using test::ScopedEnvironment;
using test::Variables;

struct WordCase {
  const char* name;
  std::string word;
  std::string written;
};

const WordCase kWordCases[] = {
    {"Plain", "KORMAIL.EXE", "KORMAIL.EXE"},
    {"Switch", "-scan", "-scan"},
    {"Empty", "", "\"\""},
    {"Blank", "a b", "\"a b\""},
    {"Tab", "a\tb", "\"a\\tb\""},
    {"LineEnds", "a\r\nb", "\"a\\r\\nb\""},
    {"Escape", "\x1b[2J", "\"\\x1B[2J\""},
    {"Delete", "\x7f", "\"\\x7F\""},
    {"LeadingQuote", "\"x", "\"\\\"x\""},
    {"InnerQuoteAsItIs", "x\"y", "x\"y"},
    {"BackslashAsItIs", "C:\\BBS\\", "C:\\BBS\\"},
    {"BackslashInQuotes", "C:\\My BBS", "\"C:\\\\My BBS\""},
    {"Utf8AsItIs", "caf\xc3\xa9", "caf\xc3\xa9"},
};

class LogWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(LogWordTest, IsQuotedOnlyWhereItMustBeAndReadsBack) {
  const std::string written = LogWord(GetParam().word);
  EXPECT_EQ(written, GetParam().written);
  EXPECT_EQ(LogWords(written), std::vector<std::string>{GetParam().word});
}

INSTANTIATE_TEST_SUITE_P(Words, LogWordTest, ::testing::ValuesIn(kWordCases), test::CaseName());

TEST(RunLogTest, TheOutcomeSaysHowTheRunEnded) {
  EXPECT_EQ(LogOutcome(Ended(0, 0, 0)), "exit 0");
  EXPECT_EQ(LogOutcome(Ended(3, 0, 0)), "exit 3");
  EXPECT_EQ(LogOutcome(Ended(255, 0, 0)), "exit 255");
  EXPECT_EQ(LogOutcome(Ended(0, SIGSEGV, 0)), "signal 11 (Segmentation fault)");
  EXPECT_EQ(LogOutcome(Ended(0, SIGKILL, 0)), "signal 9 (Killed)");
  EXPECT_EQ(LogOutcome(NotStarted(2)), "not started: 2 File not found");
  EXPECT_EQ(LogOutcome(NotStarted(5)), "not started: 5 Access denied");
  EXPECT_EQ(LogOutcome(NotStarted(11)), "not started: 11 Invalid format");
}

// Its English name whatever the locale, so that one log reads the same from every node.
TEST(RunLogTest, ASignalIsNamedInEnglishAndAnUnknownOneStillByNumber) {
  EXPECT_EQ(SignalNumberAndName(SIGINT), "2 (Interrupt)");
  EXPECT_EQ(SignalNumberAndName(SIGABRT), "6 (Aborted)");
  EXPECT_EQ(SignalNumberAndName(200), "200 (Unknown signal)");
}

std::tm At(int year, int month, int day, int hour, int minute, int second, long offset) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_gmtoff = offset;
  return local;
}

TEST(RunLogTest, ALineHoldsTimeNodeCommandOutcomeAndDuration) {
  EXPECT_EQ(RunLogLine(At(2026, 12, 26, 10, 5, 21, 3600), "TASK=3", Ended(3, 0, 2431)),
            "2026-12-26T10:05:21+01:00\tTASK=3\tKORMAIL.EXE -scan\texit 3\t2.431s\n");
  EXPECT_EQ(RunLogLine(At(2027, 1, 2, 3, 4, 5, -16200), "node=7", Ended(0, SIGSEGV, 5)),
            "2027-01-02T03:04:05-04:30\tnode=7\tKORMAIL.EXE -scan\tsignal 11 (Segmentation "
            "fault)\t0.005s\n");
  EXPECT_EQ(
      RunLogLine(At(2026, 6, 30, 23, 59, 60, 0), "TASK=", NotStarted(2)),
      "2026-06-30T23:59:60+00:00\tTASK=\tBASEPAK.EXE\tnot started: 2 File not found\t0.000s\n");
}

TEST(RunLogTest, ALineSplitsIntoItsFieldsAndWordsWhateverTheArgumentsHold) {
  RunResult result = Ended(1, 0, 61'000);
  result.call = {"/bin/my shell", {"", "a b", "\t", "\"", "x\"y", "line\nend", "\\", "-x"}};
  const std::string line = RunLogLine(At(2026, 12, 26, 10, 5, 21, 0), "\"TASK=a b\"", result);
  ASSERT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line";
  const std::vector<std::string> fields = LogFields(line.substr(0, line.size() - 1));
  ASSERT_EQ(fields.size(), 5u) << line;
  EXPECT_EQ(LogWords(fields[1]), std::vector<std::string>{"TASK=a b"});
  std::vector<std::string> command = {result.call.program};
  command.insert(command.end(), result.call.arguments.begin(), result.call.arguments.end());
  EXPECT_EQ(LogWords(fields[2]), command) << fields[2];
  EXPECT_EQ(fields[3], "exit 1");
  EXPECT_EQ(fields[4], "61.000s");
}

TEST(RunLogTest, TheNodeIsTheOneAskedForOrElseTask) {
  EXPECT_EQ(LogNode(true, 7), "node=7");
  const struct {
    std::optional<std::string> task;
    std::string field;
  } cases[] = {{"3", "TASK=3"}, {std::nullopt, "TASK="}, {"", "TASK="}, {"a b", "\"TASK=a b\""}};
  for (const auto& c : cases) {
    const ScopedEnvironment env(Variables{{"TASK", c.task}});
    EXPECT_EQ(LogNode(false, 7), c.field) << c.task.value_or("(unset)");
  }
}

// Two KorTools on two nodes share one log: every line arrives whole, none cut into another.
TEST(RunLogTest, TwoProcessesAppendingAtOnceTearNoLine) {
  const test::TempDir dir(std::filesystem::perms::owner_all);
  ASSERT_FALSE(dir.Path().empty());
  const std::string path = dir.At("runs.log");
  constexpr int kLines = 400;
  const auto appender = [&](char mark) {
    std::string reason;
    if (!OpenRunLog(path, reason)) _exit(1);
    RunResult result = Ended(0, 0, 1);
    result.call.arguments = {std::string(5000, mark)};
    for (int i = 0; i < kLines; ++i) {
      result.exitCode = i;
      LogRun(0, std::string(1, mark), result);
    }
    _exit(0);
  };
  std::vector<pid_t> children;
  for (const char mark : {'a', 'b'}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) appender(mark);
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::ifstream in(path);
  std::map<char, int> next = {{'a', 0}, {'b', 0}};
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> fields = LogFields(line);
    ASSERT_EQ(fields.size(), 5u) << line.substr(0, 80);
    ASSERT_EQ(fields[1].size(), 1u);
    const char mark = fields[1][0];
    EXPECT_EQ(fields[2], "KORMAIL.EXE " + std::string(5000, mark));
    EXPECT_EQ(fields[3], "exit " + std::to_string(next[mark]++)) << "in order, none lost";
  }
  EXPECT_EQ(next['a'], kLines);
  EXPECT_EQ(next['b'], kLines);
}

}  // namespace
}  // namespace kor
