#include "sys/program_runner.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sys/clock.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/temp_dir.h"

namespace kor {
namespace {

namespace fs = std::filesystem;

using test::ScopedEnvironment;
using test::Variables;

struct ParseCase {
  const char* line;
  // Makes no difference for an empty line, which means the bare interpreter either way; with text,
  // "dir" becomes the interpreter given /C and dir.
  bool viaShell;
  std::string program;
  std::vector<std::string> arguments;
};

TEST(ProgramRunnerTest, CommandLinesSplitIntoProgramAndArguments) {
  // An empty line takes its program from the environment, so COMSPEC is pinned to make the last
  // three cases independent of the machine.
  const ScopedEnvironment env(Variables{{"COMSPEC", "/bin/sh"}});
  const ParseCase cases[] = {
      {"KORMAIL.EXE -scan ", false, "KORMAIL.EXE", {"-scan"}},
      {"KORFILE.EXE -pack -sort -update", false, "KORFILE.EXE", {"-pack", "-sort", "-update"}},
      {"NODIFY.EXE -n3", false, "NODIFY.EXE", {"-n3"}},
      {"KOR.EXE -L", false, "KOR.EXE", {"-L"}},
      {"KORED.EXE", false, "KORED.EXE", {}},
      {"BASEPAK.EXE \t-a\t\t-b  ", false, "BASEPAK.EXE", {"-a", "-b"}},
      // Nothing in a switch string reaches a shell.
      {"KORMAIL.EXE -toss ;rm -rf $(x) `y` >out",
       false,
       "KORMAIL.EXE",
       {"-toss", ";rm", "-rf", "$(x)", "`y`", ">out"}},
      {"", false, "/bin/sh", {}},
      {"", true, "/bin/sh", {}},
      {"dir", true, "/bin/sh", {"/C", "dir"}},
  };
  for (const ParseCase& c : cases) {
    const ProgramCall call = ParseCommandLine(c.line, c.viaShell);
    EXPECT_EQ(call.program, c.program) << c.line;
    EXPECT_EQ(call.arguments, c.arguments) << c.line;
  }
}

// No argument can carry a NUL: it is dropped and the characters around it join up.
TEST(ProgramRunnerTest, NulBytesAreDroppedFromTheArguments) {
  using namespace std::string_literals;
  // The s suffix keeps the embedded NULs, where a plain literal would end at the first one. In the
  // second case the arguments made only of NULs vanish altogether and leave no empty entries.
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"KORMAIL.EXE -toss -a\0b"s, {"-toss", "-ab"}},
      {"KORMAIL.EXE -toss \0 -x \0\0"s, {"-toss", "-x"}},
      {"KORFILE.EXE \0-x\0"s, {"-x"}},
  };
  for (const auto& [line, arguments] : cases) {
    const ProgramCall call = ParseCommandLine(line, false);
    EXPECT_EQ(call.program, line.substr(0, line.find(' ')));
    EXPECT_EQ(call.arguments, arguments) << line;
  }
}

TEST(ProgramRunnerTest, EachArgumentGoesThroughTheEncoding) {
  const auto upper = [](std::string_view argument) {
    // The brackets show that the encoding runs once for each argument after splitting: "-a  bc"
    // gives <-A> and <BC>, with nothing for the doubled space.
    std::string out = "<";
    for (char c : argument) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out + ">";
  };
  const ProgramCall call = ParseCommandLine("tool.exe -a  bc", false, upper);
  EXPECT_EQ(call.program, "tool.exe") << "the program's name is not an argument";
  EXPECT_EQ(call.arguments, (std::vector<std::string>{"<-A>", "<BC>"}));
}

TEST(ProgramRunnerTest, ProgramAndTailAreEachCutTo127Characters) {
  const std::string program(200, 'P');
  // The leading space counts towards the limit: one space and 126 letters a make 127, so "bcdef"
  // is cut. The 73 surplus letters of the program are dropped and do not spill into the tail.
  const std::string tail = " " + std::string(126, 'a') + "bcdef";
  const ProgramCall call = ParseCommandLine(program + tail, false);
  EXPECT_EQ(call.program, std::string(127, 'P'));
  ASSERT_EQ(call.arguments.size(), 1u);
  EXPECT_EQ(call.arguments[0], std::string(126, 'a'));
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override { fs::current_path(old_); }
  void MakeFile(const std::string& name, const std::string& text, fs::perms perms) {
    std::ofstream(name) << text;
    fs::permissions(name, perms);
  }
  std::string Read(const std::string& name) {
    std::ostringstream text;
    text << std::ifstream(name).rdbuf();
    return text.str();
  }

  const test::TempDir temp_{fs::perms::owner_all};
  const fs::path& dir_ = temp_.Path();
  fs::path old_;
};

TEST_F(RunTest, StartsTheProgramWithItsArgumentsAndWaitsForIt) {
  MakeFile("TOOL.EXE", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > args\nexit 3\n",
           fs::perms::owner_all);
  const RunResult result = RunProgram("TOOL.EXE -scan ;true $(id) ", false);
  EXPECT_EQ(result.startStatus, 0);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.signal, 0);
  EXPECT_TRUE(result.Failed());
  EXPECT_EQ(result.call.program, "TOOL.EXE");
  EXPECT_EQ(result.call.arguments, (std::vector<std::string>{"-scan", ";true", "$(id)"}));
  EXPECT_EQ(Read("args"), "[-scan]\n[;true]\n[$(id)]\n");
}

struct EndingCase {
  const char* name;
  const char* script;
  int exitCode;
  int signal;
};

TEST_F(RunTest, TellsHowTheChildEndedAndHowLongItRan) {
  const EndingCase cases[] = {
      {"exit 0", "exit 0", 0, 0},
      {"exit 3", "exit 3", 3, 0},
      {"exit 255", "exit 255", 255, 0},
      {"segmentation fault", "kill -SEGV $$", 0, SIGSEGV},
      {"killed", "kill -KILL $$", 0, SIGKILL},
      {"interrupt, which the child has as usual", "kill -INT $$", 0, SIGINT},
  };
  std::int64_t now = 1000;
  ClockSetSources(
      nullptr, [&now] { return now += 1200; }, nullptr);
  for (const EndingCase& c : cases) {
    MakeFile("TOOL.EXE", std::string("#!/bin/sh\n") + c.script + "\n", fs::perms::owner_all);
    const RunResult result = RunProgram("TOOL.EXE", false);
    EXPECT_EQ(result.startStatus, 0) << c.name;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name;
    EXPECT_EQ(result.signal, c.signal) << c.name;
    EXPECT_EQ(result.Failed(), c.exitCode != 0 || c.signal != 0) << c.name;
    EXPECT_EQ(result.durationMs, 1200) << c.name << ": one reading before, one after";
  }
  ClockSetSources(nullptr, nullptr, nullptr);
}

// The program ignores these for itself (the keyboard's signals while the child has the
// terminal, a file too large always); the child must have them as usual.
TEST_F(RunTest, TheChildGetsTheSignalsTheProgramIgnores) {
  const int ignoredHere[] = {SIGINT, SIGQUIT, SIGXFSZ};
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  std::vector<struct sigaction> before(std::size(ignoredHere));
  for (std::size_t i = 0; i < std::size(ignoredHere); ++i) {
    sigaction(ignoredHere[i], &ignore, &before[i]);
  }
  MakeFile("TOOL.EXE", "#!/bin/sh\ngrep SigIgn /proc/$$/status > ignored\n", fs::perms::owner_all);
  EXPECT_EQ(RunProgram("TOOL.EXE", false).startStatus, 0);
  for (std::size_t i = 0; i < std::size(ignoredHere); ++i) {
    sigaction(ignoredHere[i], &before[i], nullptr);
  }
  const std::string line = Read("ignored");
  ASSERT_EQ(line.rfind("SigIgn:", 0), 0u) << line;
  const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
  for (int signalNumber : ignoredHere) {
    EXPECT_EQ(mask & (1ull << (signalNumber - 1)), 0u) << strsignal(signalNumber);
  }
}

TEST_F(RunTest, AFailedStartGivesItsDosNumber) {
  MakeFile("NOEXEC.EXE", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
  MakeFile("BADFMT.EXE", "\x7f\x01garbage", fs::perms::owner_all);
  EXPECT_EQ(RunProgram("MISSING.EXE -x", false).startStatus, 2);
  EXPECT_EQ(RunProgram("sub/MISSING.EXE", false).startStatus, 2);
  EXPECT_EQ(RunProgram("NOEXEC.EXE", false).startStatus, 5);
  EXPECT_EQ(RunProgram("BADFMT.EXE", false).startStatus, 11);
  const RunResult missing = RunProgram("MISSING.EXE -x", false);
  EXPECT_TRUE(missing.Failed());
  EXPECT_EQ(missing.call.program, "MISSING.EXE");
  EXPECT_EQ(missing.call.arguments, std::vector<std::string>{"-x"});
  EXPECT_EQ(missing.exitCode, 0);
  EXPECT_EQ(missing.signal, 0);
}

TEST_F(RunTest, TheShellIsTheCommandInterpreterOfComspecOrElseShell) {
  MakeFile("shell", "#!/bin/sh\necho \"$# $0\" > ran\n", fs::perms::owner_all);
  MakeFile("other", "#!/bin/sh\necho \"$# $0\" > ran\n", fs::perms::owner_all);
  const std::string shell = (dir_ / "shell").string();
  const std::string other = (dir_ / "other").string();
  {
    const ScopedEnvironment env(Variables{{"COMSPEC", shell}, {"SHELL", other}});
    EXPECT_EQ(RunProgram("", true).startStatus, 0);
    EXPECT_EQ(Read("ran"), "0 " + shell + "\n");
  }
  {
    const ScopedEnvironment env(Variables{{"COMSPEC", std::nullopt}, {"SHELL", other}});
    EXPECT_EQ(RunProgram("", true).startStatus, 0);
    EXPECT_EQ(Read("ran"), "0 " + other + "\n");
  }
  {
    const ScopedEnvironment env(
        Variables{{"COMSPEC", (dir_ / "missing").string()}, {"SHELL", other}});
    EXPECT_EQ(RunProgram("", true).startStatus, 2) << "COMSPEC names no program: the start fails";
  }
  {
    const ScopedEnvironment env(Variables{{"COMSPEC", "missing"}, {"PATH", dir_.string()}});
    EXPECT_EQ(RunProgram("", true).startStatus, 2) << "not on PATH";
  }
}

struct InterpreterCase {
  const char* name;
  Variables variables;
  std::string program;
};

TEST_F(RunTest, TheInterpreterIsComspecThenShellThenBinSh) {
  fs::create_directories("a");
  fs::create_directories("b");
  const fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write;
  MakeFile("a/plain", "#!/bin/sh\n", readWrite);
  MakeFile("b/plain", "#!/bin/sh\n", fs::perms::owner_all);
  MakeFile("a/only", "#!/bin/sh\n", readWrite);
  MakeFile("here", "#!/bin/sh\n", fs::perms::owner_all);
  const std::string a = (dir_ / "a").string();
  const std::string b = (dir_ / "b").string();
  const std::string path = a + ":" + b;
  const InterpreterCase cases[] = {
      {"comspec first", {{"COMSPEC", "/opt/cmd"}, {"SHELL", "/bin/bash"}}, "/opt/cmd"},
      {"shell when comspec is unset",
       {{"COMSPEC", std::nullopt}, {"SHELL", "/bin/bash"}},
       "/bin/bash"},
      {"shell when comspec is empty", {{"COMSPEC", ""}, {"SHELL", "/bin/bash"}}, "/bin/bash"},
      {"bin sh when neither is set",
       {{"COMSPEC", std::nullopt}, {"SHELL", std::nullopt}},
       "/bin/sh"},
      {"bin sh when both are empty", {{"COMSPEC", ""}, {"SHELL", ""}}, "/bin/sh"},
      {"a name is looked up on the path", {{"COMSPEC", "plain"}, {"PATH", path}}, b + "/plain"},
      {"a file that cannot run when no other", {{"COMSPEC", "only"}, {"PATH", path}}, a + "/only"},
      {"an empty path entry is the current directory",
       {{"COMSPEC", "here"}, {"PATH", a + "::" + b}},
       "./here"},
      {"a name found nowhere", {{"COMSPEC", "here"}, {"PATH", path}}, ""},
      {"no path to look on", {{"COMSPEC", "here"}, {"PATH", std::nullopt}}, ""},
      {"a name with a slash is used as it is", {{"COMSPEC", "b/plain"}, {"PATH", a}}, "b/plain"},
      {"shell looked up like comspec",
       {{"COMSPEC", std::nullopt}, {"SHELL", "plain"}, {"PATH", path}},
       b + "/plain"},
  };
  for (const InterpreterCase& c : cases) {
    const ScopedEnvironment env(c.variables);
    EXPECT_EQ(ParseCommandLine("", true).program, c.program) << c.name;
  }
  const ScopedEnvironment env(Variables{{"COMSPEC", "only"}, {"PATH", a}});
  EXPECT_EQ(RunProgram("", true).startStatus, 5) << "found but not executable";
}

TEST_F(RunTest, ThePathIsNotSearched) {
  EXPECT_EQ(RunProgram("true", false).startStatus, 2);
}

}  // namespace
}  // namespace kor
