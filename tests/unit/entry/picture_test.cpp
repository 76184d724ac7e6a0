#include "ui/entry/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sys/counted_string.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "ui/entry/entry_screen.h"

namespace kor {
namespace {

// Where char is signed, codes from 0x80 on are negative; the cast gives the 0 to 255 value the
// picture functions work with.
constexpr std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

// The characters of count cells from col on, as CP437 bytes.
std::string CellText(int col, int row, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(ScreenCellAt(col + i, row).ch);
  return text;
}

std::vector<Attr> CellAttrs(int col, int row, int count) {
  std::vector<Attr> attrs;
  attrs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) attrs.push_back(ScreenCellAt(col + i, row).attr);
  return attrs;
}

class PictureTest : public test::ComponentTest {
 protected:
  void SetUp() override {
    ComponentTest::SetUp();
    EntryInit(screen);
  }

  // Slot 0 belongs to the picture character '1', slot 1 to '2' and so on.
  void UseSetupSet() { EntryUserSets()[0] = EntryMakeSet(" :HMSehmst"); }

  EntryField& LongField(std::string_view picture, std::int32_t low, std::int32_t high) {
    EXPECT_TRUE(EntryAddLong(screen,
                             {.prompt = "",
                              .promptRow = 1,
                              .promptCol = 1,
                              .picture = picture,
                              .row = 1,
                              .col = 10,
                              .help = 0},
                             low, high, number));
    return *screen.last;
  }
  template <typename Variable>
  EntryField& StringField(std::string_view picture, Variable& variable) {
    EntryStringVar binding{[&variable] { return Text(variable); },
                           [&variable](std::string_view value) { Assign(variable, value); }};
    EXPECT_TRUE(EntryAddString(screen,
                               {.prompt = "",
                                .promptRow = 1,
                                .promptCol = 1,
                                .picture = picture,
                                .row = 1,
                                .col = 10,
                                .width = 0,
                                .help = 0},
                               nullptr, binding));
    return *screen.last;
  }
  static std::string Text(const std::string& s) { return s; }
  static void Assign(std::string& s, std::string_view value) { s = value; }
  template <std::size_t N>
  static std::string Text(const CountedString<N>& s) {
    return CountedText(s);
  }
  template <std::size_t N>
  static void Assign(CountedString<N>& s, std::string_view value) {
    SetCountedText(s, value);
  }

  EntryScreen screen;
  // Bound to the fields of LongField: a test sets it before a load and reads it after a store.
  std::int32_t number = 0;
};

// --- What each picture character accepts.

struct AcceptCase {
  char picture;
  std::uint8_t ch;
  // When false the character is tested as typed: 'y' fails for 'Y', which takes only the capital
  // then.
  bool convert;
  bool accepted;
  std::uint8_t typed;  // the character after the call
};

class PictureAcceptsTest : public PictureTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(PictureAcceptsTest, AcceptsAndConverts) {
  const AcceptCase& c = GetParam();
  // PictureAccepts changes the character in place, so it needs a copy of the constant parameter.
  std::uint8_t ch = c.ch;
  EXPECT_EQ(PictureAccepts(Byte(c.picture), ch, c.convert), c.accepted);
  EXPECT_EQ(ch, c.typed);
}

// Conversion comes before the test and stays even on a refusal: 'x' for 'B' is refused and left as
// 'X'. '9' takes digits and blanks, and '#' also '-' and '.', but not '+'. 't' and 'e' take either
// case and leave it alone. The user sets '1' and '8' start out accepting everything. ':' and '.'
// are literals and take no character, not even themselves.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureAcceptsTest,
    ::testing::Values(
        AcceptCase{'X', 0x01, true, true, 0x01}, AcceptCase{'X', 0xFF, true, true, 0xFF},
        AcceptCase{'!', 'a', true, true, 'A'}, AcceptCase{'!', 0x84, true, true, 0x8E},
        AcceptCase{'!', 'a', false, true, 'a'}, AcceptCase{'L', 'Q', true, true, 'q'},
        AcceptCase{'L', '%', true, true, '%'}, AcceptCase{'a', 0x82, true, true, 0x82},
        AcceptCase{'a', ',', false, true, ','}, AcceptCase{'a', ' ', false, true, ' '},
        AcceptCase{'a', '1', true, false, '1'}, AcceptCase{'a', 0x9B, true, false, 0x9B},
        AcceptCase{'a', 0x9F, true, false, 0x9F}, AcceptCase{'a', 0xA8, true, false, 0xA8},
        AcceptCase{'a', 0xA7, true, true, 0xA7}, AcceptCase{'a', 0x80, true, true, 0x80},
        AcceptCase{'A', 0x81, true, true, 0x9A}, AcceptCase{'A', 0xA0, true, true, 'A'},
        AcceptCase{'A', 'z', true, true, 'Z'}, AcceptCase{'l', 0x8E, true, true, 0x84},
        AcceptCase{'l', 'Z', true, true, 'z'}, AcceptCase{'9', '5', true, true, '5'},
        AcceptCase{'9', ' ', true, true, ' '}, AcceptCase{'9', 'a', true, false, 'a'},
        AcceptCase{'9', '-', true, false, '-'}, AcceptCase{'D', '0', true, true, '0'},
        AcceptCase{'d', 'x', true, false, 'x'}, AcceptCase{'H', '9', true, true, '9'},
        AcceptCase{'h', 'h', true, false, 'h'}, AcceptCase{'M', '1', true, true, '1'},
        AcceptCase{'m', '.', true, false, '.'}, AcceptCase{'S', '2', true, true, '2'},
        AcceptCase{'s', '3', true, true, '3'}, AcceptCase{'y', '4', true, true, '4'},
        AcceptCase{'#', '-', true, true, '-'}, AcceptCase{'#', '.', true, true, '.'},
        AcceptCase{'#', ' ', true, true, ' '}, AcceptCase{'#', '+', true, false, '+'},
        AcceptCase{'#', 'e', true, false, 'e'}, AcceptCase{'B', 't', true, true, 'T'},
        AcceptCase{'B', 'f', true, true, 'F'}, AcceptCase{'B', 't', false, false, 't'},
        AcceptCase{'B', ' ', true, false, ' '}, AcceptCase{'B', 'x', true, false, 'X'},
        AcceptCase{'Y', 'n', true, true, 'N'}, AcceptCase{'Y', 'Y', false, true, 'Y'},
        AcceptCase{'Y', 'y', false, false, 'y'}, AcceptCase{'t', 'a', true, true, 'a'},
        AcceptCase{'t', 'p', true, true, 'p'}, AcceptCase{'t', 'A', true, true, 'A'},
        AcceptCase{'t', 'P', false, true, 'P'}, AcceptCase{'t', 'q', true, false, 'q'},
        AcceptCase{'t', ' ', true, false, ' '}, AcceptCase{'e', 'm', true, true, 'm'},
        AcceptCase{'e', 'M', true, true, 'M'}, AcceptCase{'e', 'n', true, false, 'n'},
        AcceptCase{'1', 'x', true, true, 'x'}, AcceptCase{'8', 0x00, true, true, 0x00},
        AcceptCase{':', ':', true, false, ':'}, AcceptCase{'.', '.', true, false, '.'}));

TEST_F(PictureTest, TheSetupScreensSetOneTakesItsTenCharactersOnly) {
  UseSetupSet();
  // Counts in an int, since a std::uint8_t would wrap to 0 before reaching 256 and the loop would
  // not end.
  for (int code = 0; code < 256; ++code) {
    std::uint8_t ch = static_cast<std::uint8_t>(code);
    // The set is exact about case: 'H' and 'h' are both listed, but only the small 't' and 'e'.
    const bool member =
        std::string_view(" :HMSehmst").find(static_cast<char>(code)) != std::string_view::npos;
    EXPECT_EQ(PictureAccepts('1', ch, true), member) << code;
  }
  std::uint8_t x = 'x';
  EXPECT_FALSE(PictureAccepts('1', x, true));
  for (std::uint8_t ch : {Byte('h'), Byte(':'), Byte(' ')})
    EXPECT_TRUE(PictureAccepts('1', ch, true));
  std::uint8_t other = 'x';
  EXPECT_TRUE(PictureAccepts('2', other, true));  // the other sets still take everything
}

TEST_F(PictureTest, UserSetsConvertByTheirCaseMode) {
  EntryUserSets()[1] = EntryMakeSet("ABC");
  EntryUserCase()[1] = kEntryCaseUpper;
  EntryUserSets()[2] = EntryMakeSet("abc");
  EntryUserCase()[2] = kEntryCaseLower;
  // The same letters as in slot 2 but with no case mode, so the 'B' tried below stays a capital
  // and is refused even with convert on.
  EntryUserSets()[3] = EntryMakeSet("abc");

  std::uint8_t ch = 'b';
  EXPECT_TRUE(PictureAccepts('2', ch, true));
  EXPECT_EQ(ch, 'B');
  // Set '2' holds only capitals; without conversion the small letter is not a member.
  ch = 'b';
  EXPECT_FALSE(PictureAccepts('2', ch, false));
  ch = 'B';
  EXPECT_TRUE(PictureAccepts('3', ch, true));
  EXPECT_EQ(ch, 'b');
  ch = 'B';
  EXPECT_FALSE(PictureAccepts('4', ch, true));
  // Merging converts as typing does, so a loaded value also gets the case of its set.
  EXPECT_EQ(PictureMerge("222", "abc", 0), "ABC");
}

TEST_F(PictureTest, EditablePositionsAreExactlyThePictureCharacters) {
  const std::string_view pictureChars = "X!LaAl9DdHhMmSsy#BYte12345678";
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<std::uint8_t>(code);
    // Goes through all 256 codes, so that a literal wrongly taken as editable shows up as well as
    // a missing picture character.
    EXPECT_EQ(PictureIsEditable(ch),
              pictureChars.find(static_cast<char>(ch)) != std::string_view::npos)
        << code;
  }
  EXPECT_FALSE(PictureHasLiterals("XXX999"));
  EXPECT_TRUE(PictureHasLiterals("99:99"));
}

// --- Code page 437 case.

struct CaseRow {
  std::uint8_t small;
  std::uint8_t capital;
  bool pair;  // the capital lower-cases back to the small letter
};

// The first eight letters have a capital of their own in code page 437. The others fall back to
// the plain letter, so the way back is lost: 0xA0 becomes 'A', and 'A' becomes 'a'.
constexpr CaseRow kCaseRows[] = {
    {0x81, 0x9A, true}, {0x82, 0x90, true}, {0x84, 0x8E, true}, {0x86, 0x8F, true},
    {0x87, 0x80, true}, {0x91, 0x92, true}, {0x94, 0x99, true}, {0xA4, 0xA5, true},
    {0x83, 'A', false}, {0x85, 'A', false}, {0xA0, 'A', false}, {0xA6, 'A', false},
    {0x88, 'E', false}, {0x89, 'E', false}, {0x8A, 'E', false}, {0x8B, 'I', false},
    {0x8C, 'I', false}, {0x8D, 'I', false}, {0xA1, 'I', false}, {0x93, 'O', false},
    {0x95, 'O', false}, {0xA2, 'O', false}, {0xA7, 'O', false}, {0x96, 'U', false},
    {0x97, 'U', false}, {0xA3, 'U', false}, {0x98, 'Y', false},
};

TEST(EntryCaseTest, CodePageLettersTakeTheirCapitals) {
  for (const CaseRow& row : kCaseRows) {
    // int{} makes the failure message print the code as a number, not as a character.
    EXPECT_EQ(EntryUpperCase(row.small), row.capital) << int{row.small};
    EXPECT_EQ(EntryLowerCase(row.small), row.small) << int{row.small};
    // Checked for real pairs only, as the plain capitals of the other rows belong to the ASCII
    // letters.
    if (row.pair) {
      EXPECT_EQ(EntryLowerCase(row.capital), row.small) << int{row.capital};
      EXPECT_EQ(EntryUpperCase(row.capital), row.capital) << int{row.capital};
    }
  }
}

TEST(EntryCaseTest, EverythingElseMapsAsAscii) {
  for (int code = 0; code < 256; ++code) {
    const auto ch = static_cast<std::uint8_t>(code);
    bool listed = false;
    for (const CaseRow& row : kCaseRows) {
      // Leaves out a capital only if its row is a pair, so 'A', 'E', 'I', 'O', 'U' and 'Y' are
      // still checked as ASCII here.
      listed = listed || row.small == ch || (row.pair && row.capital == ch);
    }
    if (listed) continue;
    const bool small = ch >= 'a' && ch <= 'z';
    const bool capital = ch >= 'A' && ch <= 'Z';
    // In ASCII a small letter lies 32 above its capital, so 'a' (97) gives 'A' (65).
    EXPECT_EQ(EntryUpperCase(ch), small ? ch - 32 : ch) << code;
    EXPECT_EQ(EntryLowerCase(ch), capital ? ch + 32 : ch) << code;
  }
}

// --- First illegal position.

struct IllegalCase {
  std::string picture;
  std::string text;
  // Counted from 1; 0 means that no position is illegal.
  std::size_t position;
};

class PictureFirstIllegalTest : public PictureTest,
                                public ::testing::WithParamInterface<IllegalCase> {};

TEST_P(PictureFirstIllegalTest, FindsThePosition) {
  // The rows of eleven '1' characters need the restricted set; with the starting set any text
  // would pass.
  UseSetupSet();
  EXPECT_EQ(PictureFirstIllegal(GetParam().picture, GetParam().text), GetParam().position);
}

// Literal positions are not checked: "12x34" passes "99-99" although 'x' stands on the '-', while
// the 'x' in "1234x" is found at 5. Nothing is converted, so "tf" fails "BB" at 1 where "TF"
// passes. A blank is legal for '9' but not for 'B', and a text shorter than its picture is checked
// only as far as it goes.
INSTANTIATE_TEST_SUITE_P(Table, PictureFirstIllegalTest,
                         ::testing::Values(IllegalCase{std::string(11, '1'), "Hh:mm:sste ", 0},
                                           IllegalCase{std::string(11, '1'), "Hh.mm:sste ", 3},
                                           IllegalCase{std::string(11, '1'), "Hh:mm:ssteX", 11},
                                           IllegalCase{"999", "1a3", 2},
                                           IllegalCase{"999", "   ", 0},
                                           IllegalCase{"99-99", "12x34", 0},
                                           IllegalCase{"99-99", "1234x", 5},
                                           IllegalCase{"BB", "TF", 0}, IllegalCase{"BB", "tf", 1},
                                           IllegalCase{"BB", "  ", 1}, IllegalCase{"te", "pm", 0},
                                           IllegalCase{"te", "pn", 2}, IllegalCase{"999", "1", 0},
                                           IllegalCase{"", "", 0}));

// --- Merge and strip.

struct MergeCase {
  std::string picture;
  std::string value;
  std::uint16_t options;
  std::string result;
};

class PictureMergeTest : public PictureTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(PictureMergeTest, FillsThePicture) {
  // Slot 0 replaces the picture character with code 1, so the "\x01" row shows a '/'.
  EntryLiteralSubstitutes()[0] = '/';
  EXPECT_EQ(PictureMerge(GetParam().picture, GetParam().value, GetParam().options),
            GetParam().result);
}

// Without FoRightJustify the value fills the editable positions from the left and loses its end:
// "12345" in "99" gives "12". With it the filling runs from the right and the start is lost,
// giving "45"; "123" in "99-99" becomes " 1-23". Merging does not check what it puts in, so "abc"
// goes into "999". The picture with "\x01" is split in two literals because a hex escape would
// take in the digits that follow.
INSTANTIATE_TEST_SUITE_P(
    Table, PictureMergeTest,
    ::testing::Values(MergeCase{"999", "5", 0, "5  "}, MergeCase{"999", "5", FoRightJustify, "  5"},
                      MergeCase{"$999", "5", FoRightJustify, "$  5"},
                      MergeCase{"99-99", "123", 0, "12-3 "},
                      MergeCase{"99-99", "123", FoRightJustify, " 1-23"},
                      MergeCase{"99\x01"
                                "99",
                                "1234", 0, "12/34"},
                      MergeCase{"!!!", "abc", 0, "ABC"}, MergeCase{"999", "abc", 0, "abc"},
                      MergeCase{"99", "12345", 0, "12"},
                      MergeCase{"99", "12345", FoRightJustify, "45"},
                      MergeCase{"XXX", "", 0, "   "}, MergeCase{"", "abc", 0, ""}));

struct StripCase {
  std::string picture;
  std::string text;
  std::string value;
};

class PictureStripTest : public PictureTest, public ::testing::WithParamInterface<StripCase> {};

TEST_P(PictureStripTest, RemovesTheLiterals) {
  EXPECT_EQ(PictureStrip(GetParam().picture, GetParam().text), GetParam().value);
}

// The thousands separators and the currency go, but the decimal point stays: "$1,234.50" gives
// "1234.50". Only the first point is kept, so "1.2.3" gives "1.23". "12-3" is one character
// shorter than its picture and comes back unchanged, '-' included.
INSTANTIATE_TEST_SUITE_P(Table, PictureStripTest,
                         ::testing::Values(StripCase{"99-99", "12-34", "1234"},
                                           StripCase{"99-99", "12-3", "12-3"},
                                           StripCase{"(999)", "(123)", "123"},
                                           StripCase{"$9,999.99", "$1,234.50", "1234.50"},
                                           StripCase{"9.9.9", "1.2.3", "1.23"},
                                           StripCase{"$9$9", "$1$2", "12"},
                                           StripCase{"XXX", "a b", "a b"}));

TEST_F(PictureTest, StripUsesTheNumberSettings) {
  EntryNumberFormat().decimalChar = ',';
  EntryNumberFormat().thousandsChar = '.';
  // The picture keeps ',' and '.' in their usual roles while the text follows the settings. The
  // result has a '.' again, whatever the decimal character on the screen.
  EXPECT_EQ(PictureStrip("9,999.99", "1.234,50"), "1234.50");
  EntryNumberFormat().currency = "US$";
  // The three '$' of the picture stand for the three characters of the currency, which go away
  // together.
  EXPECT_EQ(PictureStrip("$$$9", "US$5"), "5");
}

struct TrimCase {
  std::string text;
  std::string trimmed;
};

TEST(EntryTrimTest, RemovesBlanksAtBothEnds) {
  // Only blanks are trimmed. The control character in the last case stays, and so does the blank
  // behind it, which is then no longer at the end.
  for (const TrimCase& c : {TrimCase{"  ab c  ", "ab c"}, TrimCase{"   ", ""}, TrimCase{"", ""},
                            TrimCase{"x", "x"}, TrimCase{"\x01 x", "\x01 x"}}) {
    EXPECT_EQ(EntryTrim(c.text), c.trimmed) << c.text;
  }
}

// --- Reading a long integer.

struct ReadCase {
  std::string text;
  // Empty when the text has to be refused.
  std::optional<std::int32_t> value;
};

class EntryReadLongTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(EntryReadLongTest, Reads) {
  EXPECT_EQ(EntryReadLong(GetParam().text), GetParam().value) << GetParam().text;
}

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The sign counts before the limit is applied: "-$80000000" is the smallest value, while
// "$80000000" alone is one too large and does not wrap. Leading blanks are skipped but trailing
// ones are refused, so "   12" reads and "12 " does not. Leading zeros do not mean octal: "007" is
// 7.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryReadLongTest,
    ::testing::Values(ReadCase{"007", 7}, ReadCase{"$1F", 31}, ReadCase{"$1f", 31},
                      ReadCase{"-5", -5}, ReadCase{"+5", 5}, ReadCase{"   12", 12},
                      ReadCase{"2147483647", kMax}, ReadCase{"-2147483648", kMin},
                      ReadCase{"$7FFFFFFF", kMax}, ReadCase{"-$80000000", kMin},
                      ReadCase{"2147483648", std::nullopt}, ReadCase{"-2147483649", std::nullopt},
                      ReadCase{"$80000000", std::nullopt}, ReadCase{"$FFFFFFFF", std::nullopt},
                      ReadCase{"99999999999999999999999", std::nullopt}, ReadCase{"", std::nullopt},
                      ReadCase{"   ", std::nullopt}, ReadCase{"12a", std::nullopt},
                      ReadCase{"1 2", std::nullopt}, ReadCase{"12 ", std::nullopt},
                      ReadCase{"$", std::nullopt}, ReadCase{"-", std::nullopt},
                      ReadCase{"--5", std::nullopt}, ReadCase{"$-1", std::nullopt},
                      ReadCase{"0x1F", std::nullopt}, ReadCase{"1.5", std::nullopt}));

// --- The field conversions and the long validation.

struct ValidateCase {
  std::string picture;
  std::int32_t low, high;
  std::string text;
  bool valid;
  // Compared only when valid is false.
  std::uint8_t code;
  std::string message;
};

class EntryLongValidateTest : public PictureTest,
                              public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(EntryLongValidateTest, ChecksFormatAndRange) {
  const ValidateCase& c = GetParam();
  EntryField& field = LongField(c.picture, c.low, c.high);
  field.text = c.text;
  // Not one of the codes in the table, so the check below also shows that a successful validation
  // leaves the code alone.
  std::uint8_t code = 0xFF;
  std::string message;
  EXPECT_EQ(field.validate(field, code, message), c.valid);
  EXPECT_EQ(code, c.valid ? 0xFF : c.code);
  EXPECT_EQ(message, c.message);
}

// Blanks at either end are allowed, one between digits is not. The format is checked before the
// range, so a number beyond 32 bits gets code 4 and not 5. Literals are removed first: "1-2" under
// "9-9" is 12, inside 0 to 99.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryLongValidateTest,
    ::testing::Values(ValidateCase{"999", 0, 999, "   ", false, 4, "Invalid number format."},
                      ValidateCase{"999", 0, 999, "007", true, 0, ""},
                      ValidateCase{"999", 0, 999, "5  ", true, 0, ""},
                      ValidateCase{"999", 0, 999, " 5 ", true, 0, ""},
                      ValidateCase{"999", 0, 999, "5 5", false, 4, "Invalid number format."},
                      ValidateCase{"999", 10, 99, "100", false, 5, "Number is out of range."},
                      ValidateCase{"999", 10, 99, "9  ", false, 5, "Number is out of range."},
                      ValidateCase{"XXXX", 0, 999, "$1F ", true, 0, ""},
                      ValidateCase{"XXXX", 0, 999, "-1  ", false, 5, "Number is out of range."},
                      ValidateCase{"XXXXXXXXXXX", 0, 0, "99999999999", false, 4,
                                   "Invalid number format."},
                      ValidateCase{"9-9", 0, 99, "1-2", true, 0, ""}));

TEST_F(PictureTest, LongFieldStoresWhatItValidated) {
  struct StoreCase {
    const char* picture;
    const char* text;
    std::int32_t stored;
  };
  for (const StoreCase& c :
       {StoreCase{"999", "007", 7}, StoreCase{"999", "  7", 7}, StoreCase{"XXXX", "$1F ", 31},
        StoreCase{"9-9", "1-2", 12}, StoreCase{"XXXX", "-12 ", -12}, StoreCase{"999", "   ", 0},
        StoreCase{"XXX", "abc", 0}}) {
    EntryField& field = LongField(c.picture, 0, 0);
    // A value no case stores, so the zeros written for blank or unreadable text can be told from a
    // variable left untouched.
    number = 555;
    field.text = c.text;
    // Stores without complaint: "abc" becomes 0, since refusing a text is the work of validate.
    field.convert(field, true);
    EXPECT_EQ(number, c.stored) << c.picture << " " << c.text;
  }
}

TEST_F(PictureTest, LongFieldLoadsTheValueMergedIntoThePicture) {
  struct LoadCase {
    const char* picture;
    std::int32_t value;
    const char* text;
  };
  // A plain picture is filled from the left, the one with '$' from the right, though both fields
  // are added in the same way. -42 goes into "9999" even though '9' would not take a typed '-'.
  for (const LoadCase& c : {LoadCase{"999", 5, "5  "}, LoadCase{"9999", -42, "-42 "},
                            LoadCase{"$999", 5, "$  5"}, LoadCase{"99-99", 1234, "12-34"}}) {
    EntryField& field = LongField(c.picture, 0, 0);
    number = c.value;
    field.convert(field, false);
    EXPECT_EQ(field.text, c.text) << c.picture;
  }
}

// Loading is not read-only here: a variable longer than the picture is shortened to the picture's
// length, 12 characters to 11.
TEST_F(PictureTest, StringFieldCutsALongerVariableInPlace) {
  CountedString<12> timePicture;
  SetCountedText(timePicture, "Hh:mm:sste12");
  EntryField& field = StringField(std::string(11, '1'), timePicture);
  field.convert(field, false);
  // Only the length of the counted string changes; its characters stay where they are.
  EXPECT_EQ(CountedText(timePicture), "Hh:mm:sste1");
  EXPECT_EQ(timePicture.chars[11], '2');  // the byte behind the value stays
  EXPECT_EQ(field.text, "Hh:mm:sste1");
}

TEST_F(PictureTest, StringFieldFillsAShorterValueToThePicture) {
  std::string value = "ab";
  EntryField& field = StringField("XXX-XX", value);
  field.convert(field, false);
  EXPECT_EQ(field.text, "ab -  ");
  // Filling up happens in the edit text alone, so loading leaves a shorter variable as it was.
  EXPECT_EQ(value, "ab");
}

TEST_F(PictureTest, StringFieldStoresTheEditText) {
  CountedString<50> switches;
  SetCountedText(switches, "-old");
  EntryField& field = StringField(std::string(50, 'X'), switches);
  field.convert(field, false);
  EXPECT_EQ(field.text, "-old" + std::string(46, ' '));
  field.text = "-new" + std::string(46, ' ');
  field.convert(field, true);
  // The whole text is stored with its blanks: four characters and 46 blanks fill the 50 the
  // variable can hold.
  EXPECT_EQ(CountedText(switches), field.text);
}

TEST_F(PictureTest, ALoadedCharacterOutsideSetOneIsFound) {
  UseSetupSet();
  std::string value = "Hh:mx";
  EntryField& field = StringField(std::string(11, '1'), value);
  field.convert(field, false);
  // Loading lets the 'x' through, so it has to be found afterwards. The six blanks that fill up
  // the picture are members of the set, which leaves position 5 as the first illegal one.
  EXPECT_EQ(PictureFirstIllegal(field.picture, field.text), 5u);
}

// --- Drawing a text.

constexpr int kCol = 10;
constexpr int kRow = 4;

struct DrawCase {
  const char* name;
  std::string picture;
  std::string text;
  std::uint8_t pad;
  std::uint16_t options;
  // Its length is also the width that is drawn.
  std::string shown;
};

class EntryDrawTextTest : public PictureTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(EntryDrawTextTest, PutsInPadAndMask) {
  const DrawCase& c = GetParam();
  const int width = static_cast<int>(c.shown.size());
  // The style holds the text colour, the colour for control characters, the pad character and the
  // options; the 0 before it is the scroll offset.
  EntryDrawText(kCol, kRow, width, 0, {0x1F, 0x1F, c.pad, c.options}, c.picture, c.text);
  EXPECT_EQ(CellText(kCol, kRow, width), c.shown);
}

// Padding replaces the blanks at the end of each run between literals, so "ab -c  " becomes
// "ab_-c__", while a blank between characters stays. Right-justified text is padded at the front
// instead, and only in its first run: "  - 5" gives "**- 5". A '$' does not end a run when
// padding. Masking also covers inner blanks, so "a b " shows three mask characters and then the
// pad.
INSTANTIATE_TEST_SUITE_P(
    Table, EntryDrawTextTest,
    ::testing::Values(DrawCase{"Plain", "XXXXX", "abc", ' ', 0, "abc  "},
                      DrawCase{"PadEachSegment", "XXX-XXX", "ab -c  ", '_', 0, "ab_-c__"},
                      DrawCase{"PadInnerBlanksKept", "XXXX", "a b ", '_', 0, "a b_"},
                      DrawCase{"PadRightJustified", "999", "  5", '*', FoRightJustify, "**5"},
                      DrawCase{"PadRightJustifiedFirstSegmentOnly", "99-99", "  - 5", '*',
                               FoRightJustify, "**- 5"},
                      DrawCase{"DollarCountsWhenPadding", "9$99", "1   ", '*', 0, "1***"},
                      DrawCase{"Masked", "XXXX", "ab  ", ' ', FoMasked, "\x07\x07  "},
                      DrawCase{"MaskedWithPad", "XXXX", "a b ", '_', FoMasked, "\x07\x07\x07_"},
                      DrawCase{"MaskedRightJustified", "XXXX", "  ab", ' ',
                               FoMasked | FoRightJustify, "  \x07\x07"},
                      DrawCase{"BlankPadLeavesTextAlone", "XXX", "a  ", ' ', FoRightJustify,
                               "a  "}),
    [](const ::testing::TestParamInfo<DrawCase>& param) { return std::string(param.param.name); });

TEST_F(PictureTest, DrawShowsTheWidthAfterTheScrollOffset) {
  std::string text;
  // Neighbouring letters differ, so an offset wrong by one changes the text that is shown.
  for (int i = 0; i < 50; ++i) text += static_cast<char>('A' + i % 26);
  // Marks the first cell behind the 40 drawn columns; it must still be there after the long text
  // is drawn.
  ScreenWrite(kCol + 40, kRow, "#", 0x07);
  EntryDrawText(kCol, kRow, 40, 10, {0x1F, 0x1F, ' ', 0}, std::string(50, 'X'), text);
  EXPECT_EQ(CellText(kCol, kRow, 40), text.substr(10));
  EXPECT_EQ(CellText(kCol + 40, kRow, 1), "#");
  // From offset 45 only 5 of the 50 characters are left, and the other 35 columns have to be
  // blanked, or the letters of the first drawing would remain.
  EntryDrawText(kCol, kRow, 40, 45, {0x1F, 0x1F, ' ', 0}, std::string(50, 'X'), text);
  EXPECT_EQ(CellText(kCol, kRow, 40), text.substr(45) + std::string(35, ' '));
}

TEST_F(PictureTest, DrawShowsControlCharactersAsLettersInTheControlColour) {
  // The literal is split because 'b' is a hex digit and "\x01b" would be a single escape. Code 1
  // shows as 'A' and 0x1A (26) as 'Z', the letter 64 above the code.
  EntryDrawText(kCol, kRow, 4, 0, {0x1F, 0x4E, ' ', 0}, "XXXX",
                "a\x01"
                "b\x1A");
  EXPECT_EQ(CellText(kCol, kRow, 4), "aAbZ");
  EXPECT_EQ(CellAttrs(kCol, kRow, 4), (std::vector<Attr>{0x1F, 0x4E, 0x1F, 0x4E}));
}

TEST_F(PictureTest, DrawWritesControlCharactersAsTheyAreOtherwise) {
  struct RawCase {
    EntryTextStyle style;
    bool showControls;
  };
  // Either condition alone is enough for raw output: a control colour equal to the text colour, or
  // showing controls switched off.
  for (const RawCase& c :
       {RawCase{{0x1F, 0x1F, ' ', 0}, true}, RawCase{{0x1F, 0x4E, ' ', 0}, false}}) {
    EntryShowControls() = c.showControls;
    EntryDrawText(kCol, kRow, 3, 0, c.style, "XXX",
                  "a\x01"
                  "b");
    EXPECT_EQ(CellText(kCol, kRow, 3),
              "a\x01"
              "b");
    EXPECT_EQ(CellAttrs(kCol, kRow, 3), (std::vector<Attr>{0x1F, 0x1F, 0x1F}));
  }
}

// Drawing gives the pointer back as it found it: a visible one is visible again afterwards, and a
// hidden one is not switched on.
TEST_F(PictureTest, DrawPutsAVisibleMouseBackAfterwards) {
  Mouse().installed = true;
  MouseShow();
  EntryDrawText(kCol, kRow, 3, 0, {0x1F, 0x1F, ' ', 0}, "XXX", "abc");
  EXPECT_TRUE(Mouse().visible);
  MouseHide();
  EntryDrawText(kCol, kRow, 3, 0, {0x1F, 0x1F, ' ', 0}, "XXX", "abc");
  EXPECT_FALSE(Mouse().visible);
}

TEST_F(PictureTest, PicturesInitResetsTheModuleState) {
  // Every setting is first moved off its starting value, or the checks below would pass without a
  // reset. An emptied set would refuse every character for '5'.
  EntryUserSets()[4].reset();
  EntryUserCase()[4] = kEntryCaseUpper;
  EntryLiteralSubstitutes()[2] = '!';
  EntryNumberFormat().currency = "EUR";
  EntryMaskChar() = '*';
  EntryShowControls() = false;
  EntryPicturesInit();
  EXPECT_TRUE(EntryUserSets()[4].all());
  EXPECT_EQ(EntryUserCase()[4], kEntryCaseNone);
  // Slot 2 belongs to code 3, so by default a substitute is the code itself.
  EXPECT_EQ(EntryLiteralSubstitutes()[2], 3);
  EXPECT_EQ(EntryNumberFormat().currency, "$");
  EXPECT_EQ(EntryNumberFormat().decimalChar, '.');
  EXPECT_EQ(EntryNumberFormat().thousandsChar, ',');
  // The same code 7 that the masked drawing cases expect on the screen.
  EXPECT_EQ(EntryMaskChar(), 7);
  EXPECT_TRUE(EntryShowControls());
}

}  // namespace
}  // namespace kor
