#include "makehelp/help_source.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"
#include "makehelp/source_file.h"
#include "ui/help/help_file.h"

namespace kor {
namespace {

std::string Repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

std::string Messages(const CompiledHelpSource& compiled) {
  std::string out;
  for (const HelpMessage& m : compiled.messages) {
    out += std::to_string(m.line) + ":" + std::to_string(m.column) +
           (m.warning ? ": warning: " : ": ") + m.text + "\n";
  }
  return out;
}

struct Fault {
  const char* name;
  std::string source;
  int line;             // where the message points
  const char* excerpt;  // a part of its text
  int column = 0;       // and its column, where one is concerned
};

class SourceFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(SourceFaultTest, IsRefusedAtItsLine) {
  const Fault& fault = GetParam();
  const CompiledHelpSource compiled = CompileHelpSource(fault.source);
  EXPECT_TRUE(compiled.HasErrors()) << Messages(compiled);
  const bool found =
      std::any_of(compiled.messages.begin(), compiled.messages.end(), [&](const HelpMessage& m) {
        return !m.warning && m.line == fault.line && m.column == fault.column &&
               m.text.find(fault.excerpt) != std::string::npos;
      });
  EXPECT_TRUE(found) << "wanted line " << fault.line << ", column " << fault.column << " with \""
                     << fault.excerpt << "\"; got:\n"
                     << Messages(compiled);
}

const std::string kTopic = "@topic 1 One\n";
const std::string kTwoTopics = "@topic 1 One\ntext\n@topic 2 Two\n";

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceFaultTest,
    ::testing::Values(
        Fault{"RefNotANumber", kTopic + "{ref x}a{/ref}\n", 2, "{ref x}", 1},
        Fault{"RefTooLarge", kTopic + "{ref 99999999999}a{/ref}\n", 2, "{ref 99999999999}", 1},
        Fault{"RefTrailingLetters", kTopic + "{ref 1x}a{/ref}\n", 2, "{ref 1x}", 1},
        Fault{"RefNegative", kTopic + "{ref -1}a{/ref}\n", 2, "{ref -1}", 1},
        Fault{"RefWithoutNumber", kTopic + "{ref}a{/ref}\n", 2, "{ref}", 1},
        Fault{"RefToAGap", kTopic + "{ref 2}a{/ref}\n@topic 3 Three\n", 2, "there is no topic 2"},
        Fault{"RefPastTheLast", kTopic + "x\n{ref 9}a{/ref}\n", 3, "there is no topic 9"},
        Fault{"RefToIndexWithoutOne", kTopic + "{ref 0}all{/ref}\n", 2, "no @index"},
        Fault{"RefNeverClosed", kTopic + "{ref 1}a\nb\n@topic 2 Two\n", 2, "no {/ref}"},
        Fault{"RefOpenAtTheEnd", kTopic + "x\n{ref 1}a\n", 3, "no {/ref}"},
        Fault{"StrayCloseRef", kTopic + "a{/ref}\n", 2, "without a {ref N}", 2},
        Fault{"RefInsideRef", kTopic + "{ref 1}a\n{ref 1}b{/ref}{/ref}\n", 3, "inside another", 1},
        Fault{"EmphasisInsideRef", kTopic + "{ref 1}a{1}b{1}{/ref}\n", 2, "emphasis mark inside",
              9},
        Fault{"PageInsideRef", kTopic + "{ref 1}a{page}b{/ref}\n", 2, "page break inside", 9},
        Fault{"TopicTwice", kTwoTopics + "@topic 1 Again\n", 4, "already defined at line 1"},
        Fault{"LineTooLong",
              "@width 20\n" + kTopic + Repeat("x", 16) + "\n" + Repeat("y", 17) + "\n", 4,
              "at most 16"},
        Fault{"LineTooLongWithMarks", "@width 20\n" + kTopic + "{1}" + Repeat("{{", 17) + "{1}\n",
              3, "holds 17 characters"},
        Fault{"WidthTooNarrow", "@width 4\n" + kTopic, 1, "5 to 71", 8},
        Fault{"WidthPastTheScreen", "@width 72\n" + kTopic, 1, "5 to 71", 8},
        Fault{"WidthNotANumber", "@width wide\n" + kTopic, 1, "5 to 71", 8},
        Fault{"WidthAfterTopics", kTopic + "@width 40\n", 2, "before the first @topic"},
        Fault{"WidthTwice", "@width 40\n@width 50\n" + kTopic, 2, "first is at line 1"},
        Fault{"IndexNamingZero", kTopic + "@index 1 0\n", 2, "0 names no topic", 10},
        Fault{"IndexNamingNothing", kTopic + "@index 1 x\n", 2, "x names no topic", 10},
        Fault{"IndexNamingAGap", kTopic + "@topic 3 Three\n@index 2\n", 3, "no topic 2"},
        Fault{"IndexLongerThanTopics", kTopic + "@index 1\n@index 1\n", 3, "entries, more than"},
        Fault{"TabInText", kTopic + "a\tb\n", 2, "a tab", 2},
        Fault{"TabBehindWideCharacters", kTopic + "\xC3\xA9\xE2\x86\x91\tb\n", 2, "a tab", 3},
        Fault{"TabInDirective", "@topic\t1 One\n", 1, "a tab", 7},
        Fault{"ByteOrderMarkInside", kTopic + "a\xEF\xBB\xBF\n", 2, "byte-order mark", 2},
        Fault{"OverlongUtf8", kTopic + "a\xC0\xAF\n", 2, "C0h is not UTF-8", 2},
        Fault{"BadContinuation", kTopic + "\xC3(\n", 2, "not UTF-8", 1},
        Fault{"Latin1Byte", kTopic + "caf\xE9\n", 2, "byte E9h is not UTF-8", 4},
        Fault{"NotInCodePage", kTopic + "5 \xE2\x82\xAC\n", 2, "U+20AC", 3},
        Fault{"GlyphOfAMark", kTopic + "\xE2\x98\xBA\n", 2, "is code 1", 1},
        Fault{"ControlCharacter", kTopic + "a\x01\n", 2, "control character U+0001", 2},
        Fault{"UnknownMark", kTopic + "{bold}\n", 2, "unknown mark {bold}", 1},
        Fault{"UnclosedBrace", kTopic + "a {ref 1\n", 2, "a { without its }", 3},
        Fault{"UnknownDirective", kTopic + "@topik 2 Two\n", 2, "unknown directive @topik", 1},
        Fault{"NotInCodePageInAName", "@topic 1 5 \xE2\x82\xAC\n", 1, "U+20AC", 12},
        Fault{"TextBeforeTopics", "# fine\n\n  \nstray\n" + kTopic, 4, "before the first @topic"},
        Fault{"NoTopicAtAll", "# nothing\n", 0, "no @topic"},
        Fault{"TopicWithoutNumber", "@topic\n", 1, "needs a number"},
        Fault{"TopicWithoutName", "@topic 1\n", 1, "needs a name"},
        Fault{"TopicWithBlanksForAName", kTopic + "@topic 2   \n", 2, "needs a name"},
        Fault{"TopicZero", "@topic 0 Zero\n", 1, "1 to 32767", 8},
        Fault{"TopicBeyondTheIndexArea", "@topic 32768 Big\n", 1, "1 to 32767", 8},
        Fault{"NameTooLong", "@topic 1 " + Repeat("n", 255) + "\n", 1, "at most 254"},
        Fault{"TabInName", "@topic 1 A name\n@topic 2 B\tname\n", 2, "a tab", 11},
        Fault{"MoreThan99Pages", kTopic + Repeat("x\n{page}", 99) + "x\n", 1, "fills 100 pages"},
        Fault{"MoreThan50Refs", kTopic + Repeat("{ref 1}a{/ref}\n", 51), 1, "51 cross-references"},
        Fault{"NamesTooLarge", "@topic 1 ab\n@topic 32767 cd\n", 1, "more than the 65535"},
        Fault{"TextTooLong",
              "@width 71\n" + kTopic + Repeat(Repeat("\xC2\xB0", 60) + "\n{page}", 1200), 2,
              "too long"}),
    test::CaseName());

TEST(HelpSourceTest, TextMarksAndCharactersBecomeTheViewersBytes) {
  const std::string source =
      "\xEF\xBB\xBF# a comment\r\n"
      "@width 30\r\n"
      "\r\n"
      "@topic 1  First\r\n"
      "{1}T\xC3\xA9{1} {{x} \xE2\x86\x91\r\n"
      "@@ and # stay\r\n"
      "# text here\n"
      "{ref 3}two\n"
      "lines{/ref}{page}\n"
      "{page}\n"
      "@topic 3 \xE2\x95\x90Third\n"
      "{2}{3}{3}{2}{ref 0}index{/ref}\n"
      "\n"
      "@index 3 1\n";
  const CompiledHelpSource compiled = CompileHelpSource(source);
  ASSERT_FALSE(compiled.HasErrors()) << Messages(compiled);
  EXPECT_TRUE(compiled.messages.empty()) << Messages(compiled);
  const HelpFileSource& file = compiled.file;
  EXPECT_EQ(file.windowWidth, 30);
  ASSERT_EQ(file.topics.size(), 3u);
  EXPECT_EQ(file.topics[0].name, "First");
  EXPECT_FALSE(file.topics[0].missing);
  const std::string cr(1, static_cast<char>(kHelpLineBreak));
  EXPECT_EQ(file.topics[0].text, "\x01T\x82\x01 {x} \x18" + cr + "@ and # stay" + cr +
                                     "# text here" + cr + HelpCrossRef(3, "two" + cr + "lines") +
                                     "\x0C\x0C");
  EXPECT_TRUE(file.topics[1].missing);
  EXPECT_EQ(file.topics[2].name, "\xCDThird");
  EXPECT_EQ(file.topics[2].text, "\x02\x03\x03\x02" + HelpCrossRef(0, "index") + cr + cr);
  EXPECT_EQ(file.index, (std::vector<std::uint16_t>{3, 1}));
}

TEST(HelpSourceTest, WithoutWidthTheDefaultHolds) {
  const CompiledHelpSource compiled =
      CompileHelpSource(kTopic + Repeat("x", kHelpDefaultWidth - kHelpWidthMargin) + "\n");
  EXPECT_FALSE(compiled.HasErrors()) << Messages(compiled);
  EXPECT_EQ(compiled.file.windowWidth, kHelpDefaultWidth);
}

TEST(HelpSourceTest, TheWidestWindowReachesTheScreensEdge) {
  for (const int width : {kHelpMinWidth, kHelpMaxWidth}) {
    const CompiledHelpSource compiled = CompileHelpSource("@width " + std::to_string(width) + "\n" +
                                                          kTopic + Repeat("x", width - 4) + "\n");
    EXPECT_FALSE(compiled.HasErrors()) << width << "\n" << Messages(compiled);
  }
  EXPECT_EQ(kToolsHelpLeft + kHelpMaxWidth - 1, kScreenCols);
}

struct NameWarning {
  std::string names;  // @topic lines, behind an @width 20
  bool warned;
  int line;
};

class IndexNameTest : public ::testing::TestWithParam<NameWarning> {};

TEST_P(IndexNameTest, ANameTooLongForTheIndexIsWarnedOf) {
  const CompiledHelpSource compiled =
      CompileHelpSource("@width 20\n" + GetParam().names + "@index 1\n");
  EXPECT_FALSE(compiled.HasErrors()) << Messages(compiled);
  if (!GetParam().warned) {
    EXPECT_TRUE(compiled.messages.empty()) << Messages(compiled);
    return;
  }
  ASSERT_EQ(compiled.messages.size(), 1u) << Messages(compiled);
  EXPECT_TRUE(compiled.messages[0].warning);
  EXPECT_EQ(compiled.messages[0].line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Names, IndexNameTest,
    ::testing::Values(NameWarning{"@topic 1 " + Repeat("n", 16) + "\n", false, 0},
                      NameWarning{"@topic 1 a\n@topic 2 " + Repeat("n", 17) + "\n", true, 3}));

TEST(HelpSourceTest, TheViewersLimitsThemselvesAreAccepted) {
  const std::string sources[] = {
      kTopic + Repeat("x\n{page}", 98) + "x\n",  // 99 pages
      kTopic + Repeat("{ref 1}a{/ref}\n", 50),   // 50 cross-references
      "@topic 1 " + Repeat("n", 254) + "\n",     // the longest name
      "@topic 1 ab\n@topic 21845 cd\n",          // records of 3 bytes, 65535 in all
  };
  for (const std::string& source : sources) {
    const CompiledHelpSource compiled = CompileHelpSource(source);
    EXPECT_FALSE(compiled.HasErrors()) << source.substr(0, 40) << "\n" << Messages(compiled);
  }
}

TEST(HelpSourceTest, TheWarningNamesTheLongestName) {
  const std::string longest = "A rather long topic name";
  const CompiledHelpSource compiled =
      CompileHelpSource("@width 20\n@topic 1 Short one\n@topic 2 " + longest + "\n@index 2 1\n");
  ASSERT_EQ(compiled.messages.size(), 1u) << Messages(compiled);
  EXPECT_NE(compiled.messages[0].text.find("\"" + longest + "\""), std::string::npos)
      << compiled.messages[0].text;
  EXPECT_EQ(compiled.messages[0].line, 3);
}

TEST(HelpSourceTest, MessagesComeInLineOrder) {
  const CompiledHelpSource compiled = CompileHelpSource(kTopic + "{ref 5}a{/ref}\n\tb\n{x}\n");
  ASSERT_EQ(compiled.messages.size(), 3u) << Messages(compiled);
  EXPECT_EQ(compiled.messages[0].line, 2);
  EXPECT_EQ(compiled.messages[1].line, 3);
  EXPECT_EQ(compiled.messages[2].line, 4);
}

TEST(HelpSourceTest, ARefusedTopicsTextCausesNoFurtherFaults) {
  const CompiledHelpSource compiled =
      CompileHelpSource(kTopic + "a\n@topic 1 Again\n{ref 7}x{/ref}\n");
  ASSERT_EQ(compiled.messages.size(), 1u) << Messages(compiled);
  EXPECT_EQ(compiled.messages[0].line, 3);
}

// A mistake in a directive is one message, however many lines follow it.
TEST(HelpSourceTest, ADirectiveMistakeGivesOneMessage) {
  const std::string sources[] = {
      "@Topic 1 One\nfirst\nsecond\n@topic 2 Two\n",
      kTopic + "a\n@Topic 2 Two\n{ref 9}b{/ref}\nc\n",
      kTopic + "@index 1 2\n",
      "@topic 1\ntext\n{ref 5}x{/ref}\n@topic 2 Two\n",
  };
  for (const std::string& source : sources) {
    const CompiledHelpSource compiled = CompileHelpSource(source);
    EXPECT_EQ(compiled.messages.size(), 1u) << source << "\n" << Messages(compiled);
  }
}

TEST(HelpSourceTest, MessagesAboutTheWholeSourceComeAfterTheLines) {
  const CompiledHelpSource compiled = CompileHelpSource("stray\n\nmore\n");
  ASSERT_EQ(compiled.messages.size(), 3u) << Messages(compiled);
  EXPECT_EQ(compiled.messages[0].line, 1);
  EXPECT_EQ(compiled.messages[1].line, 3);
  EXPECT_EQ(compiled.messages[2].line, 0);
}

struct PageCase {
  const char* name;
  std::string lines;  // of topic 1
  std::string text;   // its text, with \r for a line break and \f for a page break
};

class PageBreakTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageBreakTest, ALineThatEndsAPageMakesNoLine) {
  const CompiledHelpSource compiled = CompileHelpSource(kTopic + GetParam().lines);
  ASSERT_FALSE(compiled.HasErrors()) << Messages(compiled);
  EXPECT_EQ(compiled.file.topics[0].text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Lines, PageBreakTest,
                         ::testing::Values(PageCase{"PageAlone", "a\n{page}\nb\n", "a\r\fb\r"},
                                           PageCase{"PageBehindText", "a{page}\nb\n", "a\fb\r"},
                                           PageCase{"PageBeforeText", "a\n{page}b\n", "a\r\fb\r"},
                                           PageCase{"PageAmongEmphasis", "{1}{page}{1}\nb\n",
                                                    "\x01\f\x01"
                                                    "b\r"},
                                           PageCase{"BraceBehindThePage", "{page}{{\n", "\f{\r"},
                                           PageCase{"EmptyLineBehindThePage", "{page}\n\nb\n",
                                                    "\f\rb\r"}),
                         test::CaseName());

struct LoneLineCase {
  const char* name;
  std::string lines;  // of topic 1, which starts at line 1
  int warnedLine;     // 0: no warning
};

class LoneLastLineTest : public ::testing::TestWithParam<LoneLineCase> {};

TEST_P(LoneLastLineTest, IsWarnedOfOnlyBehindAFullPage) {
  const CompiledHelpSource compiled =
      CompileHelpSource(kTopic + GetParam().lines + "@topic 2 Two\nx\n");
  ASSERT_FALSE(compiled.HasErrors()) << Messages(compiled);
  if (GetParam().warnedLine == 0) {
    EXPECT_TRUE(compiled.messages.empty()) << Messages(compiled);
    return;
  }
  ASSERT_EQ(compiled.messages.size(), 1u) << Messages(compiled);
  EXPECT_TRUE(compiled.messages[0].warning);
  EXPECT_EQ(compiled.messages[0].line, GetParam().warnedLine);
  EXPECT_NE(compiled.messages[0].text.find("topic 1"), std::string::npos) << Messages(compiled);
}

INSTANTIATE_TEST_SUITE_P(
    Topics, LoneLastLineTest,
    ::testing::Values(LoneLineCase{"OneFullPage", Repeat("x\n", 13), 0},
                      LoneLineCase{"OneLineBehindIt", Repeat("x\n", 13) + "See also\n", 15},
                      LoneLineCase{"TwoLinesBehindIt", Repeat("x\n", 15), 0},
                      LoneLineCase{"BehindTwoFullPages", Repeat("x\n", 27), 28},
                      LoneLineCase{"OneLineBehindAPageMark", "x\n{page}\ny\n", 0},
                      LoneLineCase{"PageMarkAfterTheFullPage", Repeat("x\n", 13) + "{page}\ny\n",
                                   16}),
    test::CaseName());

TEST(HelpSourceTest, TheShippedHelpCompilesWithoutAMessage) {
  std::string source, error;
  ASSERT_TRUE(ReadWholeFile(KORTOOLS_HELP_SOURCE, source, error)) << error;
  const CompiledHelpSource compiled = CompileHelpSource(source);
  EXPECT_TRUE(compiled.messages.empty()) << Messages(compiled);
}

}  // namespace
}  // namespace kor
