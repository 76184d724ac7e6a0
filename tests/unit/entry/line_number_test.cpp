#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/entry/line_fixture.h"
#include "ui/entry/line_editor.h"

namespace kor {
namespace {

using test::Letter;
using test::LineRead;
using test::LineTest;

constexpr std::string_view kNodePrompt = "Enter node to configure : ";
constexpr int kNodeRow = 4;
constexpr int kNodeCol = 22;
// 22 + 26 = 48, the first column behind the prompt.
constexpr int kNodeField = 48;  // kNodeCol + the prompt's 26 characters
constexpr Attr kNodePromptAttr = 0x0B;
constexpr Attr kNodeTextAttr = 0x1A;
constexpr std::string_view kInvalidNumber = "Invalid number. Press any key...";

constexpr Key kEnter = kKeyEnter;
constexpr Key kEsc = kKeyEsc;

// The prompt's 26 characters and the four field columns make 30, fewer than the 33 the written
// message needs, so an invalid number sounds a tone in these tests.
class NodePromptTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    // The base fixture watches row 5; without this the reads would record a row the prompt never
    // writes to.
    watchRow = kNodeRow;
  }

  std::uint16_t Ask(std::uint16_t value) {
    EditWordNumber(kNodePrompt, kNodeRow, kNodeCol, 3, kNodePromptAttr, kNodeTextAttr, 1, 256,
                   escaped, value);
    return value;
  }

  // Four columns for a three-character field: the last one is where the cursor stands behind a
  // full text.
  static std::string Field() { return test::RowText(kNodeRow, kNodeField, kNodeField + 3); }
};

TEST_F(NodePromptTest, ThreeCharacterFieldDrawnOverFourColumns) {
  ScriptText("123");
  Script({kEnter});
  EXPECT_EQ(Ask(1), 123);
  // Three digits and Enter make four reads; reads[3] is the state after "123", before Enter is
  // handed out.
  ASSERT_EQ(reads.size(), 4u);
  // Columns count from 1 and the string from 0, hence kNodeCol - 1. The length 30 is the 26 prompt
  // characters and the four field columns.
  EXPECT_EQ(reads[0].row.substr(kNodeCol - 1, 30), std::string(kNodePrompt) + "1   ");
  EXPECT_EQ(reads[0].cursor.col, kNodeField + 1);
  EXPECT_EQ(reads[3].row.substr(kNodeField - 1, 4), "123 ");
  // With the field full the cursor is in column 48 + 3 = 51, still inside the coloured area.
  EXPECT_EQ(reads[3].cursor.col, kNodeField + 3);
  EXPECT_EQ(reads[3].cursor.row, kNodeRow);
  for (int col = kNodeCol; col < kNodeField; ++col) {
    EXPECT_EQ(test::AttrAt(col, kNodeRow), kNodePromptAttr);
  }
  for (int col = kNodeField; col < kNodeField + 4; ++col) {
    EXPECT_EQ(test::AttrAt(col, kNodeRow), kNodeTextAttr);
  }
  // The area ends after four columns, so the fifth must not take the text colour.
  EXPECT_EQ(test::AttrAt(kNodeField + 4, kNodeRow), 0x07);
}

struct NodeCase {
  const char* name;
  std::uint16_t start;
  std::vector<Key> keys;
  // The variable after the call; where the entry is quit it equals start, as the edited text is
  // dropped.
  std::uint16_t value;
  bool escaped;
  std::size_t beeps;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures instead
// of the raw bytes.
void PrintTo(const NodeCase& c, std::ostream* os) {
  *os << c.name;
}

class NodeCaseTest : public NodePromptTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeCaseTest, KeysGiveTheNode) {
  const NodeCase& c = GetParam();
  // Switched on first so that both halves show: the prompt turns the check off while it reads
  // keys, and the check at the end sees it put back.
  BreakCheckSet(true);
  Script(c.keys);
  EXPECT_EQ(Ask(c.start), c.value);
  EXPECT_EQ(escaped, c.escaped);
  EXPECT_EQ(backend.Tones().size(), c.beeps);
  for (const LineRead& read : reads) {
    EXPECT_FALSE(read.breakCheck);
    EXPECT_EQ(read.row.find("Invalid"), std::string::npos);
  }
  EXPECT_TRUE(BreakCheck());
}

// A first key that types replaces the old number, while a cursor key keeps it: 7 then '5' gives 5,
// but 1, Right, '2' gives 12. A fourth character is dropped without a tone, so 1, End, 2, 5, 6
// stays 125. In "InvalidKeepsTheTextAsLeft" 257 is refused with one tone, Backspace leaves 25 and
// '6' makes 256, the top of the range. Ctrl-Q followed by d, D or Ctrl-D goes from the first digit
// to the end, so '3' turns 12 into 123.
INSTANTIATE_TEST_SUITE_P(
    Entries, NodeCaseTest,
    ::testing::Values(
        NodeCase{"DigitFirstReplaces", 7, {Letter('5'), kEnter}, 5, false, 0},
        NodeCase{"RightFirstAdds", 1, {kKeyRight, Letter('2'), kEnter}, 12, false, 0},
        NodeCase{"EndFirstAddsUpToThree",
                 1,
                 {kKeyEnd, Letter('2'), Letter('5'), Letter('6'), kEnter},
                 125,
                 false,
                 0},
        NodeCase{"EmptyIsInvalid", 5, {CtrlKey('X'), kEnter, kEsc}, 5, true, 1},
        NodeCase{"ZeroIsInvalid", 5, {Letter('0'), kEnter, kEsc}, 5, true, 1},
        NodeCase{"AboveRangeIsInvalid",
                 5,
                 {Letter('2'), Letter('5'), Letter('7'), kEnter, kEsc},
                 5,
                 true,
                 1},
        NodeCase{"TopOfRange", 5, {Letter('2'), Letter('5'), Letter('6'), kEnter}, 256, false, 0},
        NodeCase{"BlankBefore", 5, {Letter(' '), Letter('1'), Letter('2'), kEnter}, 12, false, 0},
        NodeCase{"BlankAfter", 5, {Letter('1'), Letter('2'), Letter(' '), kEnter}, 12, false, 0},
        NodeCase{"Hexadecimal", 5, {Letter('$'), Letter('1'), Letter('0'), kEnter}, 16, false, 0},
        NodeCase{
            "InvalidKeepsTheTextAsLeft",
            5,
            {Letter('2'), Letter('5'), Letter('7'), kEnter, kKeyBackspace, Letter('6'), kEnter},
            256,
            false,
            1},
        NodeCase{"BeepsEachTime", 5, {Letter('0'), kEnter, kEnter, kEsc}, 5, true, 2},
        NodeCase{"CtrlQdToEnd",
                 12,
                 {kKeyHome, CtrlKey('Q'), Letter('d'), Letter('3'), kEnter},
                 123,
                 false,
                 0},
        NodeCase{"CtrlQDToEnd",
                 12,
                 {kKeyHome, CtrlKey('Q'), Letter('D'), Letter('3'), kEnter},
                 123,
                 false,
                 0},
        NodeCase{"CtrlQCtrlDToEnd",
                 12,
                 {kKeyHome, CtrlKey('Q'), CtrlKey('D'), Letter('3'), kEnter},
                 123,
                 false,
                 0},
        NodeCase{"CtrlPRefused",
                 5,
                 {kKeyRight, CtrlKey('P'), CtrlKey('B'), Letter('1'), kEnter},
                 51,
                 false,
                 0},
        NodeCase{"EscAfterEditing", 7, {Letter('4'), Letter('2'), kEsc}, 7, true, 0},
        NodeCase{"CtrlBreakQuits", 7, {Letter('4'), kKeyBreak}, 7, true, 0}),
    test::CaseName());

TEST_F(NodePromptTest, EscShowsTheOldNumberPadded) {
  Script({Letter('4'), Letter('2'), kEsc});
  EXPECT_EQ(Ask(7), 7);
  EXPECT_TRUE(escaped);
  // The old 7 has to be padded over the whole area, or the 2 of the typed "42" would stay on the
  // screen.
  EXPECT_EQ(Field(), "7   ");
  for (int col = kNodeField; col < kNodeField + 3; ++col) {
    EXPECT_EQ(test::AttrAt(col, kNodeRow), kNodeTextAttr);
  }
}

TEST_F(NodePromptTest, EscWithANumberWiderThanTheFieldWritesItWhole) {
  Script({kEsc});
  EXPECT_EQ(Ask(1000), 1000);
  EXPECT_EQ(Field(), "1000");
  EXPECT_EQ(test::AttrAt(kNodeField + 3, kNodeRow), kNodeTextAttr);
  EXPECT_EQ(test::AttrAt(kNodeField + 4, kNodeRow), 0x07);
}

// --- The written message, for a prompt and field wide enough to hold it.

TEST_F(LineTest, WidePromptShowsTheMessageAndWaitsForAKey) {
  constexpr std::string_view kPrompt = "Lines to keep in the log file : ";
  // Four field columns, the 32 characters of the prompt and the cursor column make 37, enough for
  // the message.
  const int width = 4 + static_cast<int>(kPrompt.size()) + 1;
  watchRow = 10;
  // The 0 is below the range and brings up the message; 'q' only dismisses it and is not typed
  // into the field.
  Script({Letter('0'), kEnter, Letter('q'), Letter('5'), kEnter});
  std::int32_t value = 50;
  EditLongNumber(kPrompt, 10, 5, 4, 0x0B, 0x1A, 1, 100, escaped, value);
  EXPECT_EQ(value, 5);
  EXPECT_FALSE(escaped);
  EXPECT_TRUE(backend.Tones().empty());
  ASSERT_EQ(reads.size(), 5u);
  const std::string message =
      std::string(kInvalidNumber) +
      std::string(static_cast<std::size_t>(width) - kInvalidNumber.size(), ' ');
  // The prompt starts in column 5, index 4. The message is padded to all 37 columns so that
  // nothing of the prompt shows behind it, and the extra column checks that it stops there.
  EXPECT_EQ(reads[2].row.substr(4, static_cast<std::size_t>(width) + 1), message + " ");
  // After the key the prompt is back with the refused text still in the field.
  EXPECT_EQ(reads[3].row.substr(4, static_cast<std::size_t>(width)),
            std::string(kPrompt) + "0    ");
}

struct WidthCase {
  const char* name;
  std::size_t promptLength;
  bool message;
};

void PrintTo(const WidthCase& c, std::ostream* os) {
  *os << c.name;
}

class LineMessageWidthTest : public LineTest, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LineMessageWidthTest, MessageNeedsThirtyThreeColumns) {
  const WidthCase& c = GetParam();
  Script({Letter('0'), kEnter});
  // The message swallows one key. Without 'q' it would take the Esc and the prompt would run out
  // of keys; with 'q' in the other case a different read sequence would follow.
  if (c.message) Script({Letter('q')});
  Script({kEsc});
  std::uint16_t value = 9;
  EditWordNumber(std::string(c.promptLength, 'p'), kRow, 1, 3, 0x0B, 0x1A, 1, 5, escaped, value);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(backend.Tones().size(), c.message ? 0u : 1u);
  bool shown = false;
  // The prompt starts in column 1, so a message written over it begins the row.
  for (const LineRead& read : reads) shown = shown || read.row.starts_with(kInvalidNumber);
  EXPECT_EQ(shown, c.message);
}

// The width is prompt + 3 field characters + 1: 28 gives 32 and 29 gives 33. The message itself
// has 32 characters, so it needs one column more than its own length.
INSTANTIATE_TEST_SUITE_P(Widths, LineMessageWidthTest,
                         ::testing::Values(WidthCase{"ThirtyTwoBeeps", 28, false},
                                           WidthCase{"ThirtyThreeWrites", 29, true}),
                         test::CaseName());

// --- Reading numbers.

struct NumberCase {
  const char* text;
  // Equal bounds switch the range check off: with 0 and 0 the text "-5" is accepted.
  std::int32_t low, high;
  bool valid;
  // Ignored when valid is false; the variable must then keep its starting 3.
  std::int32_t value;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class LineNumberTextTest : public LineTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(LineNumberTextTest, TextReadsAsNumber) {
  const NumberCase& c = GetParam();
  ScriptText(c.text);
  Script({kEnter});
  if (!c.valid) Script({kEsc});
  // No listed text reads as 3, so a variable that was not written cannot pass for a valid result.
  std::int32_t value = 3;
  EditLongNumber("N: ", kRow, 1, 12, 0x0B, 0x1A, c.low, c.high, escaped, value);
  EXPECT_EQ(escaped, !c.valid);
  EXPECT_EQ(value, c.valid ? c.value : 3);
  EXPECT_EQ(backend.Tones().size(), c.valid ? 0u : 1u);
}

// One sign may stand before the '$' but not behind it: "-$10" is -16 and "$-1" is refused.
// "$80000000" is 2147483648, one too many, and is refused rather than wrapped to a negative
// number. The smallest value is written as -2147483647 - 1 because the literal 2147483648 does not
// fit an int.
INSTANTIATE_TEST_SUITE_P(
    Texts, LineNumberTextTest,
    ::testing::Values(NumberCase{"-5", 0, 0, true, -5}, NumberCase{"+7", 0, 0, true, 7},
                      NumberCase{"0", 0, 0, true, 0}, NumberCase{"  42", 0, 0, true, 42},
                      NumberCase{"$ff", 0, 0, true, 255}, NumberCase{"-$10", 0, 0, true, -16},
                      NumberCase{"$7FFFFFFF", 0, 0, true, 2147483647},
                      NumberCase{"2147483647", 0, 0, true, 2147483647},
                      NumberCase{"-2147483648", 0, 0, true, -2147483647 - 1},
                      NumberCase{"2147483648", 0, 0, false, 0},
                      NumberCase{"-2147483649", 0, 0, false, 0},
                      NumberCase{"$80000000", 0, 0, false, 0},
                      NumberCase{"99999999999", 0, 0, false, 0}, NumberCase{"$", 0, 0, false, 0},
                      NumberCase{"-", 0, 0, false, 0}, NumberCase{"1a", 0, 0, false, 0},
                      NumberCase{"1 2", 0, 0, false, 0}, NumberCase{"$g", 0, 0, false, 0},
                      NumberCase{"++1", 0, 0, false, 0}, NumberCase{"4-2", 0, 0, false, 0},
                      NumberCase{"$-1", 0, 0, false, 0}, NumberCase{"-10", -10, 10, true, -10},
                      NumberCase{"-11", -10, 10, false, 0}, NumberCase{"11", -10, 10, false, 0}));

TEST_F(LineTest, WordNumberWithoutRangeTakesZeroTo65535) {
  const struct {
    const char* text;
    bool valid;
    std::uint16_t value;
  } cases[] = {{"65535", true, 65535}, {"0", true, 0}, {"65536", false, 0}, {"-1", false, 0}};
  for (const auto& c : cases) {
    ScriptText(c.text);
    Script({kEnter});
    if (!c.valid) Script({kEsc});
    std::uint16_t value = 3;
    // The equal bounds 7 and 7 mean no range, not "only 7", which leaves the limits of the 16-bit
    // variable: 65536 must not wrap to 0, nor -1 to 65535.
    EditWordNumber("N: ", kRow, 1, 5, 0x0B, 0x1A, 7, 7, escaped, value);
    EXPECT_EQ(escaped, !c.valid) << c.text;
    EXPECT_EQ(value, c.valid ? c.value : 3) << c.text;
  }
}

TEST_F(LineTest, NumberPromptsPutTheirOptionsBack) {
  LineOptionsInUse().trimBlanks = false;
  LineOptionsInUse().ctrlAsLetters = false;
  // Trailing blanks read only because the prompt trims; Ctrl-P is refused only because the
  // prompt shows control characters as letters.
  Script({Letter('1'), Letter('2'), Letter(' '), kEnter, kKeyLeft, CtrlKey('P'), CtrlKey('B'),
          kEnter});
  std::int32_t value = 0;
  EditLongNumber("N: ", kRow, 1, 5, 0x0B, 0x1A, 0, 0, escaped, value);
  EXPECT_EQ(value, 12);
  // The second prompt starts from 12; Left comes first in its keys so that the number is kept and
  // not replaced.
  EditLongNumber("N: ", kRow, 1, 5, 0x0B, 0x1A, 0, 0, escaped, value);
  EXPECT_EQ(value, 12);
  EXPECT_FALSE(LineOptionsInUse().trimBlanks);
  EXPECT_FALSE(LineOptionsInUse().ctrlAsLetters);
}

}  // namespace
}  // namespace kor
