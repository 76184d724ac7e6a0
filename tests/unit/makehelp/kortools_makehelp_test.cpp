// The kortools-makehelp binary as an operator runs it: arguments, messages and exit codes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "product/product.h"
#include "tests/e2e/harness/plain_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/case_name.h"
#include "tests/support/other_users.h"

namespace kor {
namespace {

namespace fs = std::filesystem;
using e2e::PlainRun;

constexpr int kExitOk = 0;
constexpr int kExitSourceErrors = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFiles = 3;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class MakeHelpTest : public ::testing::Test {
 protected:
  PlainRun Run(std::vector<std::string> args) const {
    e2e::ProgramOptions options;
    options.program = KORTOOLS_MAKEHELP;
    options.args = std::move(args);
    options.dir = dir_.Path();
    return e2e::RunWithoutTerminal(options,
                                   std::chrono::steady_clock::now() + std::chrono::seconds(60));
  }

  std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }

  test::TempDir dir_;
};

class UsageTest : public MakeHelpTest,
                  public ::testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(UsageTest, AWrongArgumentGivesOneLineOfUsage) {
  ASSERT_TRUE(dir_.WriteFile("a.txt", "@topic 1 A\n"));
  const PlainRun run = Run(GetParam());
  ASSERT_TRUE(run.status.ended);
  EXPECT_EQ(run.status.code, kExitUsage);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_TRUE(lines[0].starts_with("Usage: kortools-makehelp ")) << run.output;
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"a.txt"}) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Arguments, UsageTest,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"a.txt"},
                                           std::vector<std::string>{"a.txt", "b.hlp", "c"},
                                           std::vector<std::string>{"--help", "a.txt"},
                                           std::vector<std::string>{"-h", "a.txt"},
                                           std::vector<std::string>{"--version", "x"},
                                           std::vector<std::string>{"--dump"},
                                           std::vector<std::string>{"--dump", "a.txt", "b", "c"},
                                           std::vector<std::string>{"--dump", "--help"}));

struct UnknownCase {
  std::vector<std::string> args;
  std::string named;
};

class UnknownOptionTest : public MakeHelpTest, public ::testing::WithParamInterface<UnknownCase> {};

TEST_P(UnknownOptionTest, IsNamedWithAPointerToHelp) {
  ASSERT_TRUE(dir_.WriteFile("a.txt", "@topic 1 A\n"));
  const PlainRun run = Run(GetParam().args);
  EXPECT_EQ(run.status.code, kExitUsage);
  EXPECT_EQ(run.output, "kortools-makehelp: unknown option '" + GetParam().named +
                            "'\nTry 'kortools-makehelp --help' for more information.\n");
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"a.txt"}) << "nothing is written";
}

INSTANTIATE_TEST_SUITE_P(Arguments, UnknownOptionTest,
                         ::testing::Values(UnknownCase{{"--bogus"}, "--bogus"},
                                           UnknownCase{{"a.txt", "--out"}, "--out"},
                                           UnknownCase{{"-x", "a.txt"}, "-x"},
                                           UnknownCase{{"--dump", "-v", "a.txt"}, "-v"}));

TEST_F(MakeHelpTest, HelpAndVersionPrintAndSucceed) {
  for (const char* option : {"--help", "-h"}) {
    const PlainRun help = Run({option});
    EXPECT_EQ(help.status.code, kExitOk) << option;
    EXPECT_TRUE(help.output.starts_with("Usage: kortools-makehelp ")) << help.output;
    EXPECT_NE(help.output.find("--dump FILE"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("Exit status"), std::string::npos) << help.output;
  }
  for (const char* option : {"--version", "-V"}) {
    const PlainRun version = Run({option});
    EXPECT_EQ(version.status.code, kExitOk) << option;
    EXPECT_EQ(version.output, VersionText("kortools-makehelp")) << option;
    EXPECT_TRUE(version.output.starts_with(std::string("kortools-makehelp ") + kVersionNumber +
                                           "\n" + kNameWithVersion))
        << version.output;
  }
}

TEST_F(MakeHelpTest, SourceErrorsNameFileAndLineAndWriteNothing) {
  ASSERT_TRUE(dir_.WriteFile("bad.txt", "@topic 1 A\nfine\n{ref x}a{/ref}\n\tb\n"));
  ASSERT_TRUE(dir_.WriteFile("out.hlp", "old"));
  const PlainRun run = Run({"bad.txt", "out.hlp"});
  EXPECT_EQ(run.status.code, kExitSourceErrors);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 2u) << run.output;
  EXPECT_TRUE(lines[0].starts_with("bad.txt:3:1: ")) << run.output;
  EXPECT_TRUE(lines[1].starts_with("bad.txt:4:1: a tab")) << run.output;
  EXPECT_EQ(dir_.ReadFile("out.hlp"), "old");
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"bad.txt", "out.hlp"}));
}

TEST_F(MakeHelpTest, TheSourcesOwnFaultComesAfterThoseOfItsLines) {
  ASSERT_TRUE(dir_.WriteFile("none.txt", "stray\n"));
  const PlainRun run = Run({"none.txt", "out.hlp"});
  EXPECT_EQ(run.status.code, kExitSourceErrors);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 2u) << run.output;
  EXPECT_TRUE(lines[0].starts_with("none.txt:1: text before")) << run.output;
  EXPECT_TRUE(lines[1].starts_with("none.txt: no @topic")) << run.output;
}

struct SameFileCase {
  const char* name;
  std::vector<std::string> args;  // in a directory with a.txt, a.hlp compiled from it, and links
  const char* output;             // the name the message gives
  const char* kept;               // the file that stays as it was
};

class SameFileTest : public MakeHelpTest, public ::testing::WithParamInterface<SameFileCase> {};

TEST_P(SameFileTest, AnOutputThatIsTheInputIsRefused) {
  ASSERT_TRUE(dir_.WriteFile("a.txt", "@topic 1 A\ntext\n"));
  ASSERT_EQ(Run({"a.txt", "a.hlp"}).status.code, kExitOk);
  fs::create_symlink("a.txt", dir_.Path() / "soft.txt");
  fs::create_hard_link(dir_.Path() / "a.txt", dir_.Path() / "hard.txt");
  fs::create_symlink("a.hlp", dir_.Path() / "soft.hlp");
  const std::string before = dir_.ReadFile(GetParam().kept);
  const PlainRun run = Run(GetParam().args);
  EXPECT_EQ(run.status.code, kExitUsage);
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_TRUE(lines[0].starts_with(std::string(GetParam().output) + ": is the file being read"))
      << run.output;
  EXPECT_EQ(dir_.ReadFile(GetParam().kept), before);
  EXPECT_EQ(dir_.Entries(),
            (std::vector<std::string>{"a.hlp", "a.txt", "hard.txt", "soft.hlp", "soft.txt"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, SameFileTest,
    ::testing::Values(
        SameFileCase{"CompileOverItsSource", {"a.txt", "a.txt"}, "a.txt", "a.txt"},
        SameFileCase{"CompileThroughASymlink", {"a.txt", "soft.txt"}, "soft.txt", "a.txt"},
        SameFileCase{"CompileFromASymlink", {"soft.txt", "./a.txt"}, "./a.txt", "a.txt"},
        SameFileCase{"CompileOverAHardLink", {"a.txt", "hard.txt"}, "hard.txt", "a.txt"},
        SameFileCase{"DumpOverItsFile", {"--dump", "a.hlp", "a.hlp"}, "a.hlp", "a.hlp"},
        SameFileCase{"DumpThroughASymlink", {"--dump", "a.hlp", "soft.hlp"}, "soft.hlp", "a.hlp"}),
    test::CaseName());

// The output is saved as kortools.cfg is: a file no one may write is refused to root as well,
// and a link another user planted in a sticky directory everyone writes is not followed to
// root's own file, nor, dangling, into root's closed directory.
TEST_F(MakeHelpTest, AnOutputNoOneMayWriteIsLeftAlone) {
  ASSERT_TRUE(dir_.WriteFile("a.txt", "@topic 1 A\ntext\n"));
  ASSERT_TRUE(dir_.WriteFile("out.hlp", "old", fs::perms(0444)));
  const PlainRun run = Run({"a.txt", "out.hlp"});
  EXPECT_EQ(run.status.code, kExitFiles) << run.output;
  EXPECT_TRUE(run.output.starts_with("out.hlp: cannot be written: Access denied")) << run.output;
  EXPECT_EQ(dir_.ReadFile("out.hlp"), "old");
}

int ProtectedSymlinksLevel() {
  std::ifstream in("/proc/sys/fs/protected_symlinks");
  int level = 1;
  in >> level;
  return level;
}

TEST_F(MakeHelpTest, AnOutputBehindAPlantedLinkIsLeftAlone) {
  if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs root, to be a second user";
  if (ProtectedSymlinksLevel() == 0) {
    GTEST_SKIP() << "the kernel's fs.protected_symlinks is 0 here, and the program run applies "
                    "the kernel's own setting (as root: sysctl -w fs.protected_symlinks=1)";
  }
  ASSERT_TRUE(dir_.WriteFile("a.txt", "@topic 1 A\ntext\n"));
  fs::create_directory(dir_.Path() / "shared");
  fs::permissions(dir_.Path() / "shared", fs::perms(01777));
  fs::create_directory(dir_.Path() / "private");
  fs::permissions(dir_.Path() / "private", fs::perms(0700));
  ASSERT_TRUE(dir_.WriteFile("private/secret", "old", fs::perms(0600)));
  for (const char* target : {"private/secret", "private/new.hlp"}) {
    SCOPED_TRACE(target);
    const std::string planted = Path("shared/out.hlp");
    const std::string victim = Path(target);
    fs::remove(planted);
    ASSERT_EQ(test::AsUser(test::kUserB,
                           [&] { return symlink(victim.c_str(), planted.c_str()) == 0 ? 0 : 1; }),
              0);
    const PlainRun run = Run({"a.txt", "shared/out.hlp"});
    EXPECT_EQ(run.status.code, kExitFiles) << run.output;
    EXPECT_TRUE(run.output.starts_with("shared/out.hlp: cannot be written: Access denied"))
        << run.output;
    EXPECT_EQ(dir_.ReadFile("private/secret"), "old");
    EXPECT_FALSE(fs::exists(dir_.Path() / "private/new.hlp"));
    EXPECT_TRUE(fs::is_symlink(planted));
  }
}

TEST_F(MakeHelpTest, AWarningStillWritesTheFile) {
  ASSERT_TRUE(dir_.WriteFile("long.txt", "@width 20\n@topic 1 A name too long for it\n@index 1\n"));
  const PlainRun run = Run({"long.txt", "out.hlp"});
  EXPECT_EQ(run.status.code, kExitOk);
  EXPECT_TRUE(run.output.starts_with("long.txt:2: warning: ")) << run.output;
  EXPECT_NE(run.output.find("\"A name too long for it\""), std::string::npos) << run.output;
  EXPECT_FALSE(dir_.ReadFile("out.hlp").empty());
}

struct FileFault {
  const char* name;
  std::vector<std::string> args;
  int code;
  const char* excerpt;
};

class FileFaultTest : public MakeHelpTest, public ::testing::WithParamInterface<FileFault> {};

TEST_P(FileFaultTest, SaysWhatIsWrongWithTheFile) {
  ASSERT_TRUE(dir_.WriteFile("a.txt", "@topic 1 A\n"));
  ASSERT_TRUE(dir_.WriteFile("text.hlp", "@topic 1 A\n"));
  fs::create_directory(dir_.Path() / "sub");
  const PlainRun run = Run(GetParam().args);
  EXPECT_EQ(run.status.code, GetParam().code) << run.output;
  const std::vector<std::string> lines = Lines(run.output);
  ASSERT_EQ(lines.size(), 1u) << run.output;
  EXPECT_TRUE(lines[0].starts_with(GetParam().excerpt)) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileFaultTest,
    ::testing::Values(
        FileFault{"SourceIsADirectory", {"sub", "out.hlp"}, kExitFiles, "sub: is a directory"},
        FileFault{"SourceMissing", {"none.txt", "out.hlp"}, kExitFiles, "none.txt: No such file"},
        FileFault{"OutputInAMissingDirectory",
                  {"a.txt", "nodir/out.hlp"},
                  kExitFiles,
                  "nodir/out.hlp: cannot be written: Path not found"},
        FileFault{"OutputIsADirectory", {"a.txt", "sub"}, kExitFiles, "sub: cannot be written"},
        FileFault{"DumpOfADirectory", {"--dump", "sub"}, kExitFiles, "sub: is a directory"},
        FileFault{
            "DumpOfAMissingFile", {"--dump", "none.hlp"}, kExitFiles, "none.hlp: No such file"},
        FileFault{"DumpOfASource",
                  {"--dump", "text.hlp"},
                  kExitSourceErrors,
                  "text.hlp: not a help file"}),
    test::CaseName());

TEST_F(MakeHelpTest, TheShippedHelpMakesTheRoundTripThroughTheTool) {
  ASSERT_EQ(Run({KORTOOLS_HELP_SOURCE, "first.hlp"}).status.code, kExitOk);
  const PlainRun dump = Run({"--dump", "first.hlp"});
  ASSERT_EQ(dump.status.code, kExitOk) << dump.output;
  ASSERT_EQ(Run({"--dump", "first.hlp", "dump.txt"}).status.code, kExitOk);
  EXPECT_EQ(dir_.ReadFile("dump.txt"), dump.output) << "standard output and OUTPUT hold the same";
  ASSERT_EQ(Run({"dump.txt", "second.hlp"}).status.code, kExitOk);
  EXPECT_FALSE(dir_.ReadFile("first.hlp").empty());
  EXPECT_EQ(dir_.ReadFile("second.hlp"), dir_.ReadFile("first.hlp"));
}

}  // namespace
}  // namespace kor
