/*
 * Runs AnswerCommandLine with temporary files in place of standard output and standard error, then
 * compares the exit code and both texts. Answer does this for one argument list, given without the
 * program's name. A result without a code means that the command line did not settle the run and
 * the full screen follows.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/product.h"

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
  std::string out;
  std::string err;
};

Answered Answer(const std::vector<const char*>& args) {
  File out = TempFile();
  File err = TempFile();
  Answered answered;
  answered.code = AnswerCommandLine(args, out.get(), err.get());
  answered.out = Contents(out.get());
  answered.err = Contents(err.get());
  return answered;
}

std::string FirstLine(const std::string& text) {
  // Without a newline find gives npos, and substr then takes the whole text.
  return text.substr(0, text.find('\n'));
}

TEST(CommandLineTest, NoArgumentsRunTheFullScreenAndWriteNothing) {
  const Answered answered = Answer({});
  EXPECT_FALSE(answered.code.has_value());
  EXPECT_EQ(answered.out, "");
  EXPECT_EQ(answered.err, "");
}

TEST(CommandLineTest, HelpNamesBothOptionsOnStandardOutput) {
  const Answered answered = Answer({"--help"});
  ASSERT_EQ(answered.code, 0);
  EXPECT_EQ(FirstLine(answered.out), "Usage: kortools [--help | --version]");
  for (const char* option : {"--help ", "--version "}) {
    // The newline and two blanks ask for an indented line of its own, so the options named in the
    // usage line do not count.
    EXPECT_NE(answered.out.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  EXPECT_EQ(answered.out.back(), '\n');
  EXPECT_EQ(answered.err, "");
}

TEST(CommandLineTest, VersionStartsWithTheProgramAndItsNumber) {
  const Answered answered = Answer({"--version"});
  ASSERT_EQ(answered.code, 0);
  EXPECT_EQ(FirstLine(answered.out), std::string("kortools ") + kProductNumber);
  EXPECT_NE(answered.out.find(kProductSubtitle), std::string::npos) << answered.out;
  EXPECT_EQ(answered.err, "");
}

TEST(CommandLineTest, AnyOtherArgumentsGiveOneUsageLineOnStandardError) {
  // An option must match exactly and stand alone: another case, an empty argument or a second
  // valid option is refused.
  const std::vector<std::vector<const char*>> cases = {{"-h"},
                                                       {"-v"},
                                                       {"--Help"},
                                                       {""},
                                                       {"help"},
                                                       {"--help", "x"},
                                                       {"--version", "--help"},
                                                       {"--version", ""}};
  for (const auto& args : cases) {
    const Answered answered = Answer(args);
    const std::string shown = ::testing::PrintToString(args);
    // An empty code is unequal to any number, so a run that went on to the full screen fails here
    // too.
    EXPECT_EQ(answered.code, kExitUsage) << shown;
    EXPECT_EQ(answered.out, "") << shown;
    EXPECT_EQ(answered.err, "usage: kortools [--help | --version]\n") << shown;
  }
}

TEST(CommandLineTest, AnOutputThatCannotBeWrittenIsNotASuccess) {
  // Writes to this device fail for lack of space, but stdio buffers them, so the error may show
  // only at a flush.
  File full(std::fopen("/dev/full", "w"), &std::fclose);
  ASSERT_NE(full, nullptr);
  for (const char* option : {"--help", "--version"}) {
    File err = TempFile();
    const std::vector<const char*> args = {option};
    EXPECT_EQ(AnswerCommandLine(args, full.get(), err.get()), kExitUsage) << option;
    const std::string message = Contents(err.get());
    // Equal only if the sole newline is the last character: "a\nb\n" would compare "a" with
    // "a\nb".
    EXPECT_EQ(FirstLine(message), message.substr(0, message.size() - 1)) << "one line";
    EXPECT_NE(message.find("cannot write"), std::string::npos) << message;
    // The error flag of a stream stays set, so the second option would otherwise inherit the
    // failure of the first.
    std::clearerr(full.get());
  }
}

}  // namespace
}  // namespace kor
