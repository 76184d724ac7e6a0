#include "sys/program_runner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kor {
namespace {

namespace fs = std::filesystem;

struct ParseCase {
  const char* line;
  bool viaShell;
  std::string program;
  std::vector<std::string> arguments;
};

TEST(ProgramRunnerTest, CommandLinesSplitIntoProgramAndArguments) {
  setenv("COMSPEC", "/bin/sh", 1);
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
  unsetenv("COMSPEC");
  EXPECT_EQ(ParseCommandLine("", true).program, "");
}

TEST(ProgramRunnerTest, ProgramAndTailAreEachCutTo127Characters) {
  const std::string program(200, 'P');
  const std::string tail = " " + std::string(126, 'a') + "bcdef";
  const ProgramCall call = ParseCommandLine(program + tail, false);
  EXPECT_EQ(call.program, std::string(127, 'P'));
  ASSERT_EQ(call.arguments.size(), 1u);
  EXPECT_EQ(call.arguments[0], std::string(126, 'a'));
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/kortools-run-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    dir_ = name;
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  void MakeFile(const std::string& name, const std::string& text, fs::perms perms) {
    std::ofstream(name) << text;
    fs::permissions(name, perms);
  }
  std::string Read(const std::string& name) {
    std::ostringstream text;
    text << std::ifstream(name).rdbuf();
    return text.str();
  }

  fs::path dir_;
  fs::path old_;
};

TEST_F(RunTest, StartsTheProgramWithItsArgumentsAndWaitsForIt) {
  MakeFile("TOOL.EXE", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > args\nexit 3\n",
           fs::perms::owner_all);
  EXPECT_EQ(RunProgram("TOOL.EXE -scan ;true $(id) ", false), 0) << "its own exit code is not ours";
  EXPECT_EQ(Read("args"), "[-scan]\n[;true]\n[$(id)]\n");
}

TEST_F(RunTest, AFailedStartGivesItsDosNumber) {
  MakeFile("NOEXEC.EXE", "#!/bin/sh\n", fs::perms::owner_read | fs::perms::owner_write);
  MakeFile("BADFMT.EXE", "\x7f\x01garbage", fs::perms::owner_all);
  EXPECT_EQ(RunProgram("MISSING.EXE -x", false), 2);
  EXPECT_EQ(RunProgram("sub/MISSING.EXE", false), 2);
  EXPECT_EQ(RunProgram("NOEXEC.EXE", false), 5);
  EXPECT_EQ(RunProgram("BADFMT.EXE", false), 11);
}

TEST_F(RunTest, TheShellIsTheCommandInterpreterOfComspec) {
  MakeFile("shell", "#!/bin/sh\necho \"$#\" > count\n", fs::perms::owner_all);
  setenv("COMSPEC", (dir_ / "shell").c_str(), 1);
  EXPECT_EQ(RunProgram("", true), 0);
  EXPECT_EQ(Read("count"), "0\n");
  unsetenv("COMSPEC");
  EXPECT_EQ(RunProgram("", true), 2) << "no interpreter named: the start fails";
}

TEST_F(RunTest, ThePathIsNotSearched) {
  EXPECT_EQ(RunProgram("true", false), 2);
}

}  // namespace
}  // namespace kor
