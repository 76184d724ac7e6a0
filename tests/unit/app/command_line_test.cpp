#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "product/product.h"
#include "tests/support/case_name.h"

namespace kor {
namespace {

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

File TempFile() {
  return File(std::tmpfile(), &std::fclose);
}

std::string Contents(std::FILE* file) {
  // C requires a repositioning between writing a stream and reading it; rewind does that and goes
  // back to the start.
  std::rewind(file);
  std::string text;
  // c is an int, so that EOF stays distinct from the byte 0xFF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text.push_back(static_cast<char>(c));
  return text;
}

struct Answered {
  std::optional<int> code;
  Options options;
  std::string out;
  std::string err;
};

Answered Answer(const std::vector<const char*>& args, const char* environment = nullptr) {
  File out = TempFile();
  File err = TempFile();
  Answered answered;
  const CommandLine line = ReadCommandLine(environment, args, out.get(), err.get());
  answered.code = line.exitCode;
  answered.options = line.options;
  answered.out = Contents(out.get());
  answered.err = Contents(err.get());
  return answered;
}

std::string FirstLine(const std::string& text) {
  // Without a newline find gives npos, and substr then takes the whole text.
  return text.substr(0, text.find('\n'));
}

constexpr const char* kUsage =
    "Usage: kortools [--pause=WHEN] [--log=FILE] [--mouse] [--direct-terminal]\n"
    "       kortools --help | --version\n";

constexpr const char* kTryHelp = "Try 'kortools --help' for more information.\n";

TEST(CommandLineTest, NoArgumentsRunTheFullScreenWithEveryOptionOffAndWriteNothing) {
  const Answered answered = Answer({});
  EXPECT_FALSE(answered.code.has_value());
  EXPECT_EQ(answered.options.pause, PauseAfterRun::kNever);
  EXPECT_EQ(answered.options.logPath, "");
  EXPECT_FALSE(answered.options.mouse);
  EXPECT_FALSE(answered.options.directTerminal);
  EXPECT_EQ(answered.out, "");
  EXPECT_EQ(answered.err, "");
}

struct OptionsCase {
  const char* name;
  const char* environment;
  std::vector<const char*> args;
  Options options;
};

const OptionsCase kOptionsCases[] = {
    {"PauseNever", nullptr, {"--pause=never"}, {PauseAfterRun::kNever, "", false, false}},
    {"PauseFailure", nullptr, {"--pause=failure"}, {PauseAfterRun::kFailure, "", false, false}},
    {"PauseAlways", nullptr, {"--pause=always"}, {PauseAfterRun::kAlways, "", false, false}},
    {"Log", nullptr, {"--log=runs.log"}, {PauseAfterRun::kNever, "runs.log", false, false}},
    {"LogWithEquals", nullptr, {"--log=a=b c"}, {PauseAfterRun::kNever, "a=b c", false, false}},
    {"Mouse", nullptr, {"--mouse"}, {PauseAfterRun::kNever, "", true, false}},
    {"DirectTerminal", nullptr, {"--direct-terminal"}, {PauseAfterRun::kNever, "", false, true}},
    {"All",
     nullptr,
     {"--mouse", "--log=/var/log/k", "--direct-terminal", "--pause=failure"},
     {PauseAfterRun::kFailure, "/var/log/k", true, true}},
    {"TheLastOneWins",
     nullptr,
     {"--pause=always", "--log=a", "--pause=never", "--log=b"},
     {PauseAfterRun::kNever, "b", false, false}},
    {"Environment",
     "  --pause=failure\t--log=/tmp/k.log \n --mouse ",
     {},
     {PauseAfterRun::kFailure, "/tmp/k.log", true, false}},
    {"BlankEnvironment", " \t ", {}, {}},
    {"CommandLineWinsOverEnvironment",
     "--pause=always --log=env.log",
     {"--pause=failure", "--direct-terminal"},
     {PauseAfterRun::kFailure, "env.log", false, true}},
};

class OptionsTest : public ::testing::TestWithParam<OptionsCase> {};

TEST_P(OptionsTest, AreTakenWithoutAWord) {
  const Answered answered = Answer(GetParam().args, GetParam().environment);
  EXPECT_FALSE(answered.code.has_value()) << answered.err;
  const Options& want = GetParam().options;
  EXPECT_EQ(answered.options.pause, want.pause);
  EXPECT_EQ(answered.options.logPath, want.logPath);
  EXPECT_EQ(answered.options.mouse, want.mouse);
  EXPECT_EQ(answered.options.directTerminal, want.directTerminal);
  EXPECT_EQ(answered.out, "");
  EXPECT_EQ(answered.err, "");
}

INSTANTIATE_TEST_SUITE_P(Options, OptionsTest, ::testing::ValuesIn(kOptionsCases),
                         test::CaseName());

TEST(CommandLineTest, HelpNamesEveryOptionOnStandardOutput) {
  for (const char* option : {"--help", "-h"}) {
    const Answered answered = Answer({option}, "--bogus");
    ASSERT_EQ(answered.code, 0) << option;
    EXPECT_TRUE(answered.out.starts_with(kUsage)) << answered.out;
    for (const char* named : {"--pause=WHEN ", "--log=FILE ", "--mouse ", "--direct-terminal ",
                              "-h, --help ", "-V, --version ", "KORTOOLS_OPTIONS"}) {
      EXPECT_NE(answered.out.find(named), std::string::npos) << named;
    }
    for (const char* when : {"never", "failure", "always"})
      EXPECT_NE(answered.out.find(when), std::string::npos) << when;
    EXPECT_EQ(answered.out.back(), '\n');
    EXPECT_EQ(answered.err, "");
  }
}

TEST(CommandLineTest, VersionStartsWithTheProgramAndItsNumber) {
  for (const char* option : {"--version", "-V"}) {
    const Answered answered = Answer({option});
    ASSERT_EQ(answered.code, 0) << option;
    EXPECT_EQ(FirstLine(answered.out), std::string("kortools ") + kVersionNumber);
    EXPECT_EQ(answered.out, VersionText("kortools"));
    EXPECT_NE(answered.out.find(kProductSubtitle), std::string::npos) << answered.out;
    EXPECT_EQ(answered.err, "");
  }
}

struct FaultCase {
  const char* name;
  const char* environment;
  std::vector<const char*> args;
  std::string err;
};

const std::string kUsageText = kUsage;
const std::string kTryHelpText = kTryHelp;

const FaultCase kFaultCases[] = {
    {"Unknown", nullptr, {"--bogus"}, "kortools: unknown option '--bogus'\n" + kTryHelpText},
    {"UnknownWithValue",
     nullptr,
     {"--bogus=1"},
     "kortools: unknown option '--bogus=1'\n" + kTryHelpText},
    {"LowerCaseV", nullptr, {"-v"}, "kortools: unknown option '-v'\n" + kTryHelpText},
    {"CapitalHelp", nullptr, {"--Help"}, "kortools: unknown option '--Help'\n" + kTryHelpText},
    {"UnknownAfterAGoodOne",
     nullptr,
     {"--mouse", "--bogus"},
     "kortools: unknown option '--bogus'\n" + kTryHelpText},
    {"PauseWithoutValue",
     nullptr,
     {"--mouse", "--pause"},
     "kortools: --pause takes never, failure or always\n" + kUsageText},
    {"PauseSometimes",
     nullptr,
     {"--pause=sometimes"},
     "kortools: --pause takes never, failure or always\n" + kUsageText},
    {"PauseEmpty",
     nullptr,
     {"--pause="},
     "kortools: --pause takes never, failure or always\n" + kUsageText},
    {"PauseCapital",
     nullptr,
     {"--pause=Always"},
     "kortools: --pause takes never, failure or always\n" + kUsageText},
    {"LogEmpty", nullptr, {"--log="}, "kortools: --log takes the name of a file\n" + kUsageText},
    {"LogWithoutValue",
     nullptr,
     {"--log", "file"},
     "kortools: --log takes the name of a file\n" + kUsageText},
    {"MouseWithValue", nullptr, {"--mouse=yes"}, "kortools: --mouse takes no value\n" + kUsageText},
    {"DirectTerminalWithValue",
     nullptr,
     {"--direct-terminal="},
     "kortools: --direct-terminal takes no value\n" + kUsageText},
    {"Operand", nullptr, {"help"}, kUsageText},
    {"EmptyWord", nullptr, {""}, kUsageText},
    {"Dash", nullptr, {"-"}, kUsageText},
    {"HelpWithMore", nullptr, {"--help", "x"}, kUsageText},
    {"VersionAndHelp", nullptr, {"--version", "--help"}, kUsageText},
    {"VersionAndEmpty", nullptr, {"--version", ""}, kUsageText},
    {"HelpAfterAnOption", nullptr, {"--mouse", "-h"}, kUsageText},
    {"EnvironmentUnknown",
     "--mouse --bogus",
     {"--pause=always"},
     "kortools: KORTOOLS_OPTIONS: unknown option '--bogus'\n" + kTryHelpText},
    {"EnvironmentBadValue",
     "--pause=sometimes",
     {"--pause=always"},
     "kortools: KORTOOLS_OPTIONS: --pause takes never, failure or always\n" + kUsageText},
    {"EnvironmentSpacedValue",
     "--log = x",
     {},
     "kortools: KORTOOLS_OPTIONS: --log takes the name of a file\n" + kUsageText},
    {"EnvironmentWord",
     "always",
     {},
     "kortools: KORTOOLS_OPTIONS: 'always' is not an option it takes\n" + kUsageText},
    {"EnvironmentHelp",
     "--help",
     {},
     "kortools: KORTOOLS_OPTIONS: '--help' is not an option it takes\n" + kUsageText},
};

class FaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, EndsWithUsageAndItsMessageOnStandardError) {
  const Answered answered = Answer(GetParam().args, GetParam().environment);
  EXPECT_EQ(answered.code, kExitUsage);
  EXPECT_EQ(answered.out, "");
  EXPECT_EQ(answered.err, GetParam().err);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaultCases), test::CaseName());

TEST(CommandLineTest, AnOutputThatCannotBeWrittenIsNotASuccess) {
  File full(std::fopen("/dev/full", "w"), &std::fclose);
  ASSERT_NE(full, nullptr);
  for (const char* option : {"--help", "--version"}) {
    File err = TempFile();
    const std::vector<const char*> args = {option};
    EXPECT_EQ(ReadCommandLine(nullptr, args, full.get(), err.get()).exitCode, kExitUsage) << option;
    const std::string message = Contents(err.get());
    EXPECT_EQ(FirstLine(message), message.substr(0, message.size() - 1)) << "one line";
    EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
    std::clearerr(full.get());
  }
}

}  // namespace
}  // namespace kor
