#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/entry/entry_fixture.h"
#include "ui/entry/entry_edit.h"

namespace kor::test {
namespace {

class FieldEditorTest : public EntryEditTest {
 protected:
  void SetUp() override {
    EntryEditTest::SetUp();
    BuildSetupScreen();
  }
};

// Field text spans its whole picture, so expected text needs its trailing blanks before a
// comparison. resize would also cut a text longer than length, so expected texts must fit the
// picture.
std::string Padded(std::string text, std::size_t length) {
  text.resize(length, ' ');
  return text;
}

struct EditCase {
  const char* name;
  std::uint16_t id;
  std::uint16_t optionsOff;
  std::string initial;  // the string variable of fields 1 and 2; field 0 holds 5
  std::vector<Key> keys;
  std::string text;  // the field's edit text afterwards, without its trailing blanks
  EntryCmd command;
};

// Must stay above kEditCases: both are initialised at start-up in order of definition, and the
// table copies this string.
const std::string k50a(50, 'a');

const EditCase kEditCases[] = {
    {"FirstDigitClearsTheMinutes", 0, 0, "", {Letter('1'), kKeyEnter}, "1", EntryCmd::Enter},
    {"ThreeDigitsFillAndLeaveForwards",
     0,
     0,
     "",
     {Letter('1'), Letter('2'), Letter('0')},
     "120",
     EntryCmd::Enter},
    {"LetterIgnoredButEndsTheFirstKey",
     0,
     0,
     "",
     {Letter('a'), Letter('7'), kKeyEnter},
     "75",
     EntryCmd::Enter},
    {"TimePictureTakesOnlyItsSet",
     1,
     0,
     "",
     {Letter('x'), Letter('h'), Letter(':'), Letter(' '), Letter('m'), kKeyEnter},
     "h: m",
     EntryCmd::Enter},
    {"FullFieldWithoutPushRefusesInsert",
     2,
     FoInsertPush,
     k50a,
     {kKeyHome, Letter('b'), kKeyEnter},
     k50a,
     EntryCmd::Enter},
    {"FullFieldWithPushLosesTheLastChar",
     2,
     0,
     std::string(49, 'a') + "z",
     {kKeyHome, Letter('b'), kKeyEnter},
     "b" + std::string(49, 'a'),
     EntryCmd::Enter},
    {"DeleteToEndOnTheLastPositionKeepsAll",
     2,
     0,
     k50a,
     {kKeyEnd, kKeyCtrlEnd, kKeyEnter},
     k50a,
     EntryCmd::Enter},
    {"DeleteToEndBlanksTheRest",
     2,
     0,
     "abcdef",
     {kKeyHome, kKeyRight, kKeyRight, kKeyCtrlEnd, kKeyEnter},
     "ab",
     EntryCmd::Enter},
    {"DeleteToStartMovesTheRestLeft",
     2,
     0,
     "abcdef",
     {kKeyHome, kKeyRight, kKeyRight, kKeyCtrlHome, Letter('x'), kKeyEnter},
     "xcdef",
     EntryCmd::Enter},
    {"WordRightThenDeleteWord",
     2,
     0,
     "one two three",
     {kKeyHome, kKeyCtrlRight, CtrlKey('T'), kKeyEnter},
     "one three",
     EntryCmd::Enter},
    {"WordLeftFromTheEndThenDeleteWord",
     2,
     0,
     "one two three",
     {kKeyEnd, kKeyCtrlLeft, CtrlKey('T'), kKeyEnter},
     "one two",
     EntryCmd::Enter},
    {"DeleteWordOnBlanksBeforeText",
     2,
     0,
     "    b",
     {kKeyHome, CtrlKey('T'), kKeyEnter},
     "b",
     EntryCmd::Enter},
    {"DeleteWordKeepsBlanksBeforeTheLastPosition",
     2,
     0,
     std::string(49, ' ') + "z",
     {kKeyHome, CtrlKey('T'), kKeyEnter},
     std::string(49, ' ') + "z",
     EntryCmd::Enter},
    {"BackspaceAtTheEnd", 2, 0, "abc", {kKeyBackspace, kKeyEnter}, "ab", EntryCmd::Enter},
    {"DeleteUnderTheCursor", 2, 0, "abc", {kKeyHome, kKeyDel, kKeyEnter}, "bc", EntryCmd::Enter},
    {"ClearFieldThenType",
     2,
     0,
     "abc",
     {CtrlKey('Y'), Letter('q'), kKeyEnter},
     "q",
     EntryCmd::Enter},
    {"RestoreGivesBackTheStartingText",
     2,
     0,
     "abc",
     {Letter('d'), CtrlKey('R'), kKeyEnter},
     "abc",
     EntryCmd::Enter},
    {"OvertypeReplaces",
     2,
     0,
     "abc",
     {kKeyIns, kKeyHome, Letter('x'), kKeyEnter},
     "xbc",
     EntryCmd::Enter},
    {"CtrlPTypesTheNextKey",
     2,
     0,
     "ab",
     {CtrlKey('P'), CtrlKey('A'), kKeyEnter},
     "ab\x01",
     EntryCmd::Enter},
    {"EscThrowsTheChangesAway",
     2,
     0,
     "abc",
     {Letter('d'), kKeyBackspace, kKeyHome, kKeyEsc},
     "abc",
     EntryCmd::Quit},
    {"LeftAtTheStartLeavesBackwards", 2, 0, "ab", {kKeyHome, kKeyLeft}, "ab", EntryCmd::Left},
    {"RightAtTheEndLeavesForwards", 2, 0, k50a, {kKeyEnd, kKeyRight}, k50a, EntryCmd::Right},
    {"PageDownLeaves", 2, 0, "ab", {Letter('c'), kKeyPgDn}, "abc", EntryCmd::PageDown},
};

class FieldEditCaseTest : public FieldEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditCaseTest, EndsWithTheTextAndCommand) {
  const EditCase& c = GetParam();
  EntryField& field = Field(c.id);
  // The operator ~ widens to int, so the result is cast back to the 16 bits of the options.
  field.options = static_cast<std::uint16_t>(field.options & ~c.optionsOff);
  // Both variables are set whichever field is edited, which spares the table a column; field 0
  // reads neither of them.
  SetCountedText(timePicture, c.initial);
  SetCountedText(switches[0], c.initial);
  Script(c.keys);
  EXPECT_EQ(EditOne(c.id), c.command);
  EXPECT_EQ(field.text, Padded(c.text, field.picture.size()));
  EXPECT_EQ(EntryLastCommand(), c.command);
  // Ignored characters and refused inserts must stay silent, so no case may beep.
  EXPECT_EQ(Beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldEditCaseTest, ::testing::ValuesIn(kEditCases), CaseName());

TEST_F(FieldEditorTest, EndOnAFullWideFieldShowsTheLastFortyPositions) {
  std::string text;
  // Neighbouring letters differ, so a view shifted by even one position would fail the comparison.
  for (int i = 0; i < 50; ++i) text += static_cast<char>('A' + i % 26);
  SetCountedText(switches[0], text);
  Script({kKeyHome, kKeyEnd, kKeyEsc});
  EditOne(2);
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[1].row.substr(kFieldCol - 1, 40), text.substr(0, 40));
  // The field has 50 positions but shows 40, so with the cursor on the last one the view starts at
  // position 10 and the cursor sits in the fortieth column.
  EXPECT_EQ(reads[2].row.substr(kFieldCol - 1, 40), text.substr(10, 40));
  EXPECT_EQ(reads[2].cursor.col, kFieldCol + 39);
  EXPECT_EQ(reads[2].cursor.row, 12);
}

struct ModeCase {
  const char* name;
  EntryMode mode;
  int cursorCol;
};

class FieldModeTest : public FieldEditorTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(FieldModeTest, PlacesTheCursor) {
  SetCountedText(switches[0], "one two three");
  Script({kKeyEsc});
  EditOne(2, GetParam().mode);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].cursor.col, GetParam().cursorCol);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FieldModeTest,
    ::testing::Values(
        ModeCase{"EnteredAtTheTextEnd", EntryMode::Enter, EntryEditTest::kFieldCol + 13},
        ModeCase{"FromTheRightAtTheWidth", EntryMode::FromRight, EntryEditTest::kFieldCol + 39},
        ModeCase{"BackTabAtTheLastSegment", EntryMode::BackTab, EntryEditTest::kFieldCol},
        ModeCase{"WordLeftAtTheLastWord", EntryMode::WordLeft, EntryEditTest::kFieldCol + 8}),
    CaseName());

TEST_F(FieldEditorTest, BlankMinutesAreRefusedUntilEsc) {
  ReportErrors();
  Script({CtrlKey('Y'), kKeyEnter, kKeyEsc});
  EXPECT_EQ(EditOne(0), EntryCmd::Quit);
  EXPECT_EQ(errors, (std::vector<EntryError>{{4, "Invalid number format."}}));
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[2].row.substr(kFieldCol - 1, 3), "   ");  // the refused text stays shown
  EXPECT_EQ(reads[2].cursor.col, kFieldCol);
  EXPECT_EQ(Field(0).text, "5  ");
  EXPECT_EQ(Field(0).options2 & Fo2Modified, 0);
}

TEST_F(FieldEditorTest, RefusalWithoutAnErrorHookBeepsAndCallsThePreEditHook) {
  WatchHooks();
  Script({CtrlKey('Y'), kKeyEnter, Letter('3'), kKeyEnter});
  EXPECT_EQ(EditOne(0), EntryCmd::Enter);
  EXPECT_EQ(backend.Tones(), std::vector<int>{700});
  EXPECT_EQ(hookIds, std::vector<std::uint16_t>{0});
  EXPECT_EQ(Field(0).text, "3  ");
  EXPECT_NE(Field(0).options2 & Fo2Modified, 0);
}

TEST_F(FieldEditorTest, ALoadedCharOutsideTheSetIsRefusedWithTheCursorOnIt) {
  ReportErrors();
  SetCountedText(timePicture, "Hh:xx");
  Script({kKeyEnter, kKeyHome, kKeyEsc});
  EXPECT_EQ(EditOne(1), EntryCmd::Quit);
  EXPECT_EQ(errors, (std::vector<EntryError>{{9, "Illegal character entered."}}));
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[1].cursor.col, kFieldCol + 3);
  EXPECT_EQ(Field(1).text, Padded("Hh:xx", 11));
}

TEST_F(FieldEditorTest, CursorShowsInsertOvertypeAndTheAwaitedControlKey) {
  CursorSetShape(CursorShape::Hidden);
  // Ctrl-P shows a full block until its next key arrives, then the overtype underline returns. Two
  // Ins presses cancel out, so insert mode is on again at the end, while the caller's hidden
  // cursor is restored.
  Script({kKeyIns, CtrlKey('P'), Letter('a'), kKeyIns, kKeyEsc});
  EditOne(2);
  ASSERT_EQ(reads.size(), 5u);
  EXPECT_EQ(reads[0].cursor.shape, CursorShape::HalfBlock);
  EXPECT_EQ(reads[1].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(reads[2].cursor.shape, CursorShape::FullBlock);
  EXPECT_EQ(reads[3].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(reads[4].cursor.shape, CursorShape::HalfBlock);
  EXPECT_EQ(CursorGetShape(), CursorShape::Hidden);
  EXPECT_TRUE(EntryInsertMode());
}

TEST_F(FieldEditorTest, ControlCharIsRefusedWhenItWouldNotShow) {
  // With equal colours a control character could not be told from its letter, so Ctrl-P is turned
  // down and the a is typed normally.
  Field(2).controlColour = Field(2).editColour;
  Script({CtrlKey('P'), Letter('a'), kKeyEnter});
  EditOne(2);
  EXPECT_EQ(Field(2).text, Padded("a", 50));
}

TEST_F(FieldEditorTest, BreakCheckIsOffWhileEditingAndBackAfter) {
  Script({kKeyBreak});
  EXPECT_EQ(EditOne(2), EntryCmd::Quit);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_FALSE(reads[0].breakCheck);
  EXPECT_TRUE(BreakCheck());
}

TEST_F(FieldEditorTest, HelpGoesToTheHelpSlotWithTheFieldsTopic) {
  std::vector<std::uint16_t> topics;
  EntryHelpHook() = [&](std::uint8_t component, const void* item, std::uint16_t help) {
    EXPECT_EQ(component, 4);
    EXPECT_EQ(item, nullptr);
    topics.push_back(help);
  };
  Script({kKeyF1, kKeyEsc});
  EditOne(4);
  EXPECT_EQ(topics, std::vector<std::uint16_t>{5});
}

TEST_F(FieldEditorTest, APendingCommandIsCarriedOutBeforeAnyKey) {
  EntryLastCommand() = EntryCmd::Done;
  EXPECT_EQ(EditOne(2), EntryCmd::Done);
  EXPECT_TRUE(reads.empty());
}

TEST_F(FieldEditorTest, ReadOnlyScreenOnlyMoves) {
  screen.readOnly = true;
  SetCountedText(switches[0], "abc");
  Script({Letter('x'), kKeyBackspace, CtrlKey('Y'), kKeyEnter});
  EXPECT_EQ(EditOne(2), EntryCmd::Enter);
  EXPECT_EQ(Field(2).text, Padded("abc", 50));
}

class SegmentTest : public EntryEditTest {
 protected:
  void SetUp() override {
    EntryEditTest::SetUp();
    EntryInit(screen);
    ASSERT_TRUE(EntryAddString(
        screen,
        {.prompt = "Code: ",
         .promptRow = 3,
         .promptCol = 2,
         .picture = "XX-XX",
         .row = 3,
         .col = 10,
         .width = 0,
         .help = 0},
        nullptr,
        {[this] { return value; }, [this](std::string_view v) { value = std::string(v); }}));
  }
  std::string value = "ab-cd";
};

TEST_F(SegmentTest, TabAndBackTabGoBySegmentsAndLeaveAtTheEnds) {
  Script({kKeyTab, Letter('z'), kKeyShiftTab, kKeyShiftTab});
  EXPECT_EQ(EditOne(0), EntryCmd::BackTab);
  EXPECT_EQ(Field(0).text, "ab-zc");
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_EQ(reads[1].cursor.col, 13);
  EXPECT_EQ(reads[3].cursor.col, 10);
}

TEST_F(SegmentTest, TabInTheLastSegmentLeaves) {
  Script({kKeyTab, kKeyTab});
  EXPECT_EQ(EditOne(0), EntryCmd::Tab);
}

TEST_F(SegmentTest, TypingSkipsTheLiteral) {
  // After 2 fills column 11 the cursor jumps over the dash to column 13, so 3 lands there and the
  // cursor ends in column 14.
  Script({CtrlKey('Y'), Letter('1'), Letter('2'), Letter('3'), kKeyEsc});
  EditOne(0);
  EXPECT_EQ(reads.back().row.substr(9, 5), "12-3 ");
  EXPECT_EQ(reads.back().cursor.col, 14);
}

// A picture of literals only has no position to edit: every deleting command is refused. The
// picture is longer than a short string's own buffer, so a read before the text is caught.
class LiteralsOnlyTest : public EntryEditTest, public ::testing::WithParamInterface<Key> {
 protected:
  void SetUp() override {
    EntryEditTest::SetUp();
    EntryInit(screen);
    ASSERT_TRUE(EntryAddString(
        screen,
        {.prompt = "Code: ",
         .promptRow = 3,
         .promptCol = 2,
         .picture = kLiterals,
         .row = 3,
         .col = 10,
         .width = 0,
         .help = 0},
        nullptr,
        {[this] { return value; }, [this](std::string_view v) { value = std::string(v); }}));
  }
  static constexpr const char* kLiterals = "(----------:----------)";
  std::string value = kLiterals;
};

TEST_P(LiteralsOnlyTest, DeletingChangesNothing) {
  Script({GetParam(), kKeyEnter});
  EXPECT_EQ(EditOne(0), EntryCmd::Enter);
  EXPECT_EQ(Field(0).text, kLiterals);
  EXPECT_EQ(Field(0).options2 & Fo2Modified, 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, LiteralsOnlyTest,
                         ::testing::Values(kKeyCtrlHome, kKeyCtrlEnd, kKeyBackspace, kKeyDel,
                                           CtrlKey('T'), CtrlKey('Y')));

}  // namespace
}  // namespace kor::test
