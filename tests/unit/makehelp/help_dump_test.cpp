#include "makehelp/help_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "tests/unit/help/help_test_file.h"
#include "makehelp/help_source.h"
#include "makehelp/source_file.h"

namespace kor {
namespace {

using test::BuildImage;
using test::TempHelpFile;

std::string Messages(const CompiledHelpSource& compiled) {
  std::string out;
  for (const HelpMessage& m : compiled.messages)
    out += std::to_string(m.line) + ": " + m.text + "\n";
  return out;
}

std::vector<std::uint8_t> CompiledImage(const std::string& source) {
  const CompiledHelpSource compiled = CompileHelpSource(source);
  EXPECT_FALSE(compiled.HasErrors()) << Messages(compiled);
  return BuildImage(compiled.file);
}

HelpFileSource ReadBack(std::span<const std::uint8_t> image) {
  const TempHelpFile file(image);
  HelpFileSource read;
  std::string error;
  EXPECT_EQ(ReadHelpFile(file.Path(), read, error), HelpReadFault::kNone) << error;
  return read;
}

std::string Dump(std::span<const std::uint8_t> image) {
  std::string source, error;
  EXPECT_TRUE(WriteHelpSource(ReadBack(image), source, error)) << error;
  return source;
}

// Everything the viewer shows of a file, topic by topic.
void ExpectSameHelp(const HelpFileSource& a, const HelpFileSource& b) {
  EXPECT_EQ(a.windowWidth, b.windowWidth);
  EXPECT_EQ(a.index, b.index);
  ASSERT_EQ(a.topics.size(), b.topics.size());
  for (std::size_t i = 0; i < a.topics.size(); ++i) {
    EXPECT_EQ(a.topics[i].missing, b.topics[i].missing) << "topic " << i + 1;
    if (a.topics[i].missing) continue;
    EXPECT_EQ(a.topics[i].name, b.topics[i].name) << "topic " << i + 1;
    EXPECT_EQ(a.topics[i].text, b.topics[i].text) << "topic " << i + 1;
  }
}

// Every form the source has: marks, braces, @ and # at a line's start, glyphs of low codes,
// cross-references over lines, a missing topic, blank lines and an empty topic.
const std::string kEverything =
    "@width 40\n"
    "@topic 1 First \xE2\x86\x91\n"
    "{1}Caf\xC3\xA9{1} {2}{{b}{2} {3}x{3}\n"
    "@@ at the start\n"
    "# not a comment here\n"
    "\n"
    "{ref 3}over\n"
    "two lines{/ref} and {ref 0}the index{/ref}\n"
    "{page}\xE2\x96\xBA \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 \xE2\x8C\x82 \xE2\x97\x99\n"
    "@topic 3 Third\n"
    "@topic 4 Fourth\n"
    "a{page}\n"
    "{page}\n"
    "\n"
    "last\n"
    "\n"
    "@index 4 3 1\n";

TEST(HelpDumpTest, ReadingAFileGivesWhatWasCompiled) {
  const CompiledHelpSource compiled = CompileHelpSource(kEverything);
  ASSERT_FALSE(compiled.HasErrors()) << Messages(compiled);
  ExpectSameHelp(ReadBack(BuildImage(compiled.file)), compiled.file);
}

TEST(HelpDumpTest, ADumpCompilesIntoTheSameFile) {
  const std::vector<std::uint8_t> image = CompiledImage(kEverything);
  const std::string dump = Dump(image);
  EXPECT_EQ(CompiledImage(dump), image) << dump;
  EXPECT_EQ(Dump(CompiledImage(dump)), dump);
}

TEST(HelpDumpTest, TheShippedHelpMakesTheRoundTrip) {
  std::string source, error;
  ASSERT_TRUE(ReadWholeFile(KORTOOLS_HELP_SOURCE, source, error)) << error;
  const std::vector<std::uint8_t> image = CompiledImage(source);
  EXPECT_EQ(CompiledImage(Dump(image)), image);
}

// Files made by other tools: texts the compiler would not write, read back all the same.
TEST(HelpDumpTest, ATextWithoutItsLastLineBreakShowsTheSame) {
  HelpFileSource file;
  file.topics = {{"A", "one\rtwo", false}, {"B", "", false}};
  const std::string dump = Dump(BuildImage(file));
  const CompiledHelpSource again = CompileHelpSource(dump);
  ASSERT_FALSE(again.HasErrors()) << Messages(again) << dump;
  EXPECT_EQ(again.file.topics[0].text, "one\rtwo\r");
  EXPECT_EQ(again.file.topics[1].text, "");
}

TEST(HelpDumpTest, ALineBreakBehindAPageBreakStaysAnEmptyLine) {
  HelpFileSource file;
  file.topics = {{"A", "one\x0C\rtwo\x0C\x01\r\x0C", false}};
  const std::string dump = Dump(BuildImage(file));
  const CompiledHelpSource again = CompileHelpSource(dump);
  ASSERT_FALSE(again.HasErrors()) << Messages(again) << dump;
  EXPECT_EQ(again.file.topics[0].text, file.topics[0].text) << dump;
}

TEST(HelpDumpTest, AStrayMarkIsWrittenSoThatCompilingNamesIt) {
  HelpFileSource file;
  file.topics = {{"A", "ok\rbad\x05 mark\r", false}};
  const std::string dump = Dump(BuildImage(file));
  const CompiledHelpSource again = CompileHelpSource(dump);
  ASSERT_EQ(again.messages.size(), 1u) << dump;
  EXPECT_NE(again.messages[0].text.find("{/ref} without"), std::string::npos);
  EXPECT_EQ(dump.substr(dump.find("ok\n"), 17), "ok\nbad{/ref} mark");
}

TEST(HelpDumpTest, ATargetWithoutItsMarkCannotBeWritten) {
  HelpFileSource file;
  file.topics = {{"A", std::string("a\x04\x01", 3) + '\0' + "x", false}};
  std::string source = "unchanged", error;
  EXPECT_FALSE(WriteHelpSource(file, source, error));
  EXPECT_EQ(source, "unchanged");
  EXPECT_NE(error.find("topic 1"), std::string::npos) << error;
}

struct BadFile {
  const char* name;
  std::vector<std::uint8_t> (*bytes)();
  HelpReadFault fault;
};

class BadHelpFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadHelpFileTest, IsRefusedWithItsReason) {
  const TempHelpFile file(GetParam().bytes());
  HelpFileSource read;
  read.windowWidth = 33;
  std::string error;
  EXPECT_EQ(ReadHelpFile(file.Path(), read, error), GetParam().fault);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read.windowWidth, 33) << "nothing is filled in";
}

INSTANTIATE_TEST_SUITE_P(Files, BadHelpFileTest,
                         ::testing::Values(BadFile{"NotAHelpFile",
                                                   [] {
                                                     return std::vector<std::uint8_t>{
                                                         '@', 't', 'o', 'p', 'i', 'c'};
                                                   },
                                                   HelpReadFault::kDamaged},
                                           BadFile{"CutInsideAText",
                                                   [] {
                                                     std::vector<std::uint8_t> image =
                                                         CompiledImage(kEverything);
                                                     image.resize(image.size() - 3);
                                                     return image;
                                                   },
                                                   HelpReadFault::kDamaged},
                                           BadFile{"IndexLongerThanTopics",
                                                   [] {
                                                     std::vector<std::uint8_t> image =
                                                         CompiledImage(kEverything);
                                                     test::PatchLe16(image, 8, 9);  // indexCount
                                                     return image;
                                                   },
                                                   HelpReadFault::kDamaged}),
                         test::CaseName());

TEST(HelpDumpTest, WhatIsNoFileIsUnreadable) {
  HelpFileSource read;
  std::string error;
  EXPECT_EQ(ReadHelpFile("/nonexistent/toolshlp.hlp", read, error), HelpReadFault::kUnreadable);
  EXPECT_EQ(ReadHelpFile("/", read, error), HelpReadFault::kUnreadable);
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
  EXPECT_EQ(ReadHelpFile("/dev/null", read, error), HelpReadFault::kUnreadable);
}

}  // namespace
}  // namespace kor
