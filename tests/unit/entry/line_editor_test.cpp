#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/key_commands.h"
#include "tests/support/screen_text.h"
#include "tests/support/table_bytes.h"
#include "tests/unit/entry/line_fixture.h"
#include "ui/entry/line_editor.h"
#include "ui/screen/key_table.h"

namespace kor {
namespace {

using test::Letter;
using test::LineRead;
using test::LineTest;

// Has no default binding, so it stands for an extended key that must read as no command.
constexpr Key kF2 = FunctionKey(2);

// --- The key table: every binding reads as its command, and nothing else is bound.

using BindingCase = test::KeyCommandCase;

class LineBindingTest : public LineTest, public ::testing::WithParamInterface<BindingCase> {};

TEST_P(LineBindingTest, KeysReadAsTheirCommand) {
  EXPECT_TRUE(test::KeysGiveCommand(LineKeyTable(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineBindingTest,
    ::testing::Values(BindingCase{"CtrlBreak", {kKeyBreak}, LineCmd::Quit},
                      BindingCase{"F1", {kKeyF1}, LineCmd::Help},
                      BindingCase{"Home", {kKeyHome}, LineCmd::Start},
                      BindingCase{"Left", {kKeyLeft}, LineCmd::Left},
                      BindingCase{"Right", {kKeyRight}, LineCmd::Right},
                      BindingCase{"End", {kKeyEnd}, LineCmd::End},
                      BindingCase{"Ins", {kKeyIns}, LineCmd::Insert},
                      BindingCase{"Del", {kKeyDel}, LineCmd::DeleteChar},
                      BindingCase{"CtrlLeft", {kKeyCtrlLeft}, LineCmd::WordLeft},
                      BindingCase{"CtrlRight", {kKeyCtrlRight}, LineCmd::WordRight},
                      BindingCase{"CtrlEnd", {kKeyCtrlEnd}, LineCmd::DeleteToEnd},
                      BindingCase{"CtrlHome", {kKeyCtrlHome}, LineCmd::DeleteToStart},
                      BindingCase{"CtrlA", {CtrlKey('A')}, LineCmd::WordLeft},
                      BindingCase{"CtrlD", {CtrlKey('D')}, LineCmd::Right},
                      BindingCase{"CtrlF", {CtrlKey('F')}, LineCmd::WordRight},
                      BindingCase{"CtrlG", {CtrlKey('G')}, LineCmd::DeleteChar},
                      BindingCase{"Backspace", {kKeyBackspace}, LineCmd::DeleteLeft},
                      BindingCase{"Enter", {kKeyEnter}, LineCmd::Accept},
                      BindingCase{"CtrlP", {CtrlKey('P')}, LineCmd::Literal},
                      BindingCase{"CtrlR", {CtrlKey('R')}, LineCmd::Restore},
                      BindingCase{"CtrlS", {CtrlKey('S')}, LineCmd::Left},
                      BindingCase{"CtrlT", {CtrlKey('T')}, LineCmd::DeleteWord},
                      BindingCase{"CtrlX", {CtrlKey('X')}, LineCmd::DeleteText},
                      BindingCase{"CtrlY", {CtrlKey('Y')}, LineCmd::DeleteText},
                      BindingCase{"Esc", {kKeyEsc}, LineCmd::Quit},
                      BindingCase{"CtrlBackspace", {kKeyCtrlBackspace}, LineCmd::DeleteLeft},
                      BindingCase{"CtrlQCtrlD", {CtrlKey('Q'), CtrlKey('D')}, LineCmd::End},
                      BindingCase{"CtrlQCtrlL", {CtrlKey('Q'), CtrlKey('L')}, LineCmd::Restore},
                      BindingCase{"CtrlQCtrlS", {CtrlKey('Q'), CtrlKey('S')}, LineCmd::Start},
                      BindingCase{"CtrlQCtrlY", {CtrlKey('Q'), CtrlKey('Y')}, LineCmd::DeleteToEnd},
                      BindingCase{"LeftButton", {kMouseLeft}, LineCmd::Accept},
                      BindingCase{"RightButton", {kMouseRight}, LineCmd::Quit},
                      BindingCase{"BothButtons", {kMouseLeftRight}, LineCmd::Help},
                      BindingCase{"Letter", {Letter('a')}, LineCmd::Char},
                      BindingCase{"UnboundControl", {CtrlKey('B')}, LineCmd::None},
                      BindingCase{"UnboundExtended", {kF2}, LineCmd::None},
                      BindingCase{"CtrlQUnbound", {CtrlKey('Q'), Letter('x')}, LineCmd::None}),
    test::CaseName());

// --- Editing: from a start text, the keys give the result.

struct EditCase {
  const char* name;
  const char* start;
  // Limits the start text as well as typing: abcdef with a limit of 3 is cut to abc before the
  // first key.
  std::uint8_t maxLen;
  // The first key matters: a character typed first replaces the whole text, while a move, an
  // editing command or even an unbound key keeps it and makes later characters add to it. So x
  // alone turns abc into x, but Ctrl-B then x gives abcx.
  std::vector<Key> keys;
  // The returned text, after blanks are trimmed from both ends, as the default options ask.
  const char* result;
};

void PrintTo(const EditCase& c, std::ostream* os) {
  *os << c.name;
}

class LineEditCaseTest : public LineTest, public ::testing::WithParamInterface<EditCase> {};

// Every case here ends by accepting, so escaped must be false; quitting is covered by
// LineQuitTest.
TEST_P(LineEditCaseTest, KeysGiveTheText) {
  const EditCase& c = GetParam();
  Script(c.keys);
  EXPECT_EQ(Edit(c.start, c.maxLen), c.result);
  EXPECT_FALSE(escaped);
}

constexpr Key kEnter = kKeyEnter;
constexpr Key kX = Letter('x');

// Delete-word takes the rest of the word plus the blanks behind it: in "abc de" from b it removes
// "bc " and leaves ade. On blanks it removes only the blanks, so "ab  cd" from offset 2 becomes
// abcd. Word moves stop at word starts and at the text end: 0, 4, 6 in "ab  cd". At the length
// limit nothing is pushed out, so a further character is refused in insert and overtype mode
// alike. An unbound second key after Ctrl-Q is swallowed with it. Restore also puts the cursor
// back behind the text.
INSTANTIATE_TEST_SUITE_P(
    Commands, LineEditCaseTest,
    ::testing::Values(
        EditCase{"FirstCharReplaces", "abc", 10, {kX, kEnter}, "x"},
        EditCase{"MoveFirstKeeps", "abc", 10, {kKeyHome, kX, kEnter}, "xabc"},
        EditCase{"UnboundFirstKeeps", "abc", 10, {CtrlKey('B'), kX, kEnter}, "abcx"},
        EditCase{"InsertStopsAtMaxLen", "abc", 3, {kKeyHome, kX, kEnter}, "abc"},
        EditCase{"Overtype", "abc", 10, {kKeyIns, kKeyHome, kX, kEnter}, "xbc"},
        EditCase{"OvertypeGrowsToMaxLen", "ab", 3, {kKeyIns, kX, Letter('y'), kEnter}, "abx"},
        EditCase{"InsertAgain", "abc", 10, {kKeyIns, kKeyIns, kKeyHome, kX, kEnter}, "xabc"},
        EditCase{"Backspace", "abc", 10, {kKeyLeft, kKeyBackspace, kEnter}, "ac"},
        EditCase{"CtrlBackspace", "abc", 10, {kKeyCtrlBackspace, kEnter}, "ab"},
        EditCase{"BackspaceAtStart", "abc", 10, {kKeyHome, kKeyBackspace, kEnter}, "abc"},
        EditCase{"Del", "abc", 10, {kKeyHome, kKeyDel, kEnter}, "bc"},
        EditCase{"CtrlG", "abc", 10, {kKeyHome, CtrlKey('G'), kEnter}, "bc"},
        EditCase{"DelBehindText", "abc", 10, {kKeyDel, kEnter}, "abc"},
        EditCase{"CtrlSCtrlD",
                 "abc",
                 10,
                 {CtrlKey('S'), CtrlKey('S'), CtrlKey('D'), kX, kEnter},
                 "abxc"},
        EditCase{"RightStopsBehindText", "abc", 10, {kKeyRight, kX, kEnter}, "abcx"},
        EditCase{"LeftStopsAtStart", "abc", 10, {kKeyHome, kKeyLeft, kX, kEnter}, "xabc"},
        EditCase{"End", "abc", 10, {kKeyHome, kKeyEnd, kX, kEnter}, "abcx"},
        EditCase{"CtrlQs", "abc", 10, {CtrlKey('Q'), Letter('s'), kX, kEnter}, "xabc"},
        EditCase{"CtrlQd", "abc", 10, {kKeyHome, CtrlKey('Q'), Letter('d'), kX, kEnter}, "abcx"},
        EditCase{"CtrlQD", "abc", 10, {kKeyHome, CtrlKey('Q'), Letter('D'), kX, kEnter}, "abcx"},
        EditCase{
            "CtrlQCtrlD", "abc", 10, {kKeyHome, CtrlKey('Q'), CtrlKey('D'), kX, kEnter}, "abcx"},
        EditCase{"CtrlQUnboundDropsBoth",
                 "abc",
                 10,
                 {kKeyHome, CtrlKey('Q'), kX, Letter('y'), kEnter},
                 "yabc"},
        EditCase{"CtrlEnd", "abcd", 10, {kKeyHome, kKeyRight, kKeyCtrlEnd, kEnter}, "a"},
        EditCase{
            "CtrlQy", "abcd", 10, {kKeyHome, kKeyRight, CtrlKey('Q'), Letter('y'), kEnter}, "a"},
        EditCase{"CtrlHome", "abcd", 10, {kKeyLeft, kKeyCtrlHome, kX, kEnter}, "xd"},
        EditCase{"CtrlX", "abc", 10, {CtrlKey('X'), Letter('z'), kEnter}, "z"},
        EditCase{"CtrlY", "abc", 10, {CtrlKey('Y'), kEnter}, ""},
        EditCase{"CtrlTWordAndBlanks", "ab  cd", 10, {kKeyHome, CtrlKey('T'), kEnter}, "cd"},
        EditCase{
            "CtrlTRestOfWord", "abc de", 10, {kKeyHome, kKeyRight, CtrlKey('T'), kEnter}, "ade"},
        EditCase{"CtrlTOnBlanks",
                 "ab  cd",
                 10,
                 {kKeyHome, kKeyRight, kKeyRight, CtrlKey('T'), kEnter},
                 "abcd"},
        EditCase{"CtrlTLastWord", "ab cd", 10, {kKeyLeft, kKeyLeft, CtrlKey('T'), kEnter}, "ab"},
        EditCase{"CtrlTBehindText", "ab", 10, {CtrlKey('T'), kEnter}, "ab"},
        EditCase{"WordLeftFromEndLandsOnC", "ab  cd", 10, {CtrlKey('A'), kX, kEnter}, "ab  xcd"},
        EditCase{
            "CtrlLeftTwice", "ab  cd", 10, {kKeyCtrlLeft, kKeyCtrlLeft, kX, kEnter}, "xab  cd"},
        EditCase{"WordLeftAtStart", "ab", 10, {kKeyHome, CtrlKey('A'), kX, kEnter}, "xab"},
        EditCase{"WordRightFromALandsOnC",
                 "ab  cd",
                 10,
                 {kKeyHome, CtrlKey('F'), kX, kEnter},
                 "ab  xcd"},
        EditCase{"CtrlRightToEnd",
                 "ab  cd",
                 10,
                 {kKeyHome, kKeyCtrlRight, kKeyCtrlRight, kX, kEnter},
                 "ab  cdx"},
        EditCase{
            "CtrlR", "abc", 10, {kKeyBackspace, kKeyBackspace, CtrlKey('R'), kX, kEnter}, "abcx"},
        EditCase{"CtrlQl", "abc", 10, {kKeyBackspace, CtrlKey('Q'), Letter('l'), kEnter}, "abc"},
        EditCase{"BlanksTrimmed", "  ab  ", 10, {kEnter}, "ab"},
        EditCase{"OnlyBlanks", "   ", 10, {kEnter}, ""},
        EditCase{"LeftButtonAccepts", "abc", 10, {kMouseLeft}, "abc"},
        EditCase{"TextCutToMaxLen", "abcdef", 3, {kEnter}, "abc"},
        EditCase{"HelpWithoutHook", "abc", 10, {kKeyF1, kX, kEnter}, "abcx"}),
    test::CaseName());

// --- Quitting gives back the first text, whichever key quits.

class LineQuitTest : public LineTest, public ::testing::WithParamInterface<Key> {};

TEST_P(LineQuitTest, QuitRestoresTheFirstText) {
  Script({kX, Letter('y'), GetParam()});
  EXPECT_EQ(Edit("abc"), "abc");
  EXPECT_TRUE(escaped);
  EXPECT_EQ(LineLastCommand(), LineCmd::Quit);
  EXPECT_EQ(LineLastKey(), GetParam());
  EXPECT_EQ(Area(4), "abc ");
}

INSTANTIATE_TEST_SUITE_P(Keys, LineQuitTest, ::testing::Values(kKeyEsc, kKeyBreak, kMouseRight));

// --- Drawing.

TEST_F(LineTest, PromptAndAreaOneCellLonger) {
  Script({kKeyEnter});
  Edit("abc", 5);
  // With a limit of 5 the area takes 6 cells, the extra one giving the cursor a place behind a
  // full text.
  EXPECT_EQ(test::RowText(kRow, kCol, kFieldCol + 5), "Name: abc   ");
  for (int col = kCol; col < kFieldCol; ++col) EXPECT_EQ(test::AttrAt(col, kRow), kPromptAttr);
  for (int col = kFieldCol; col <= kFieldCol + 5; ++col) {
    EXPECT_EQ(test::AttrAt(col, kRow), kTextAttr) << col;
  }
  // The cell after the area keeps the screen's own attribute, which shows that drawing stopped in
  // time.
  EXPECT_EQ(test::AttrAt(kFieldCol + 6, kRow), 0x07);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].cursor.col, kFieldCol + 3);
  EXPECT_EQ(reads[0].cursor.row, kRow);
}

TEST_F(LineTest, ControlCharactersShowAsLettersInCtrlAttr) {
  Script({kKeyEnter});
  // The literals are split because a hex escape takes in every hex digit that follows; joined,
  // \x01 and b would become one character.
  EXPECT_EQ(Edit("a\x01"
                 "b\x1F"),
            "a\x01"
            "b\x1F");
  // A control character is shown as the character 0x40 above it, so 0x01 appears as A and 0x1F as
  // _. Only the display changes: the returned text keeps the original bytes.
  EXPECT_EQ(Area(5), "aAb_ ");
  const Attr expected[] = {kTextAttr, kCtrlAttr, kTextAttr, kCtrlAttr, kTextAttr};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(test::AttrAt(kFieldCol + i, kRow), expected[i]) << i;
}

TEST_F(LineTest, ControlCharactersAsThemselvesWithoutLetters) {
  LineOptionsInUse().ctrlAsLetters = false;
  Script({kKeyEnter});
  Edit("a\x01");
  // The character's own code is written to the cell, but still in the control attribute.
  EXPECT_EQ(ScreenCellAt(kFieldCol + 1, kRow), (Cell{0x01, kCtrlAttr}));
}

TEST_F(LineTest, PasswordModeHidesTheText) {
  LineOptionsInUse().passwordMode = true;
  Script({kKeyEnter});
  EXPECT_EQ(Edit("a\x01"
                 "c"),
            "a\x01"
            "c");
  for (int i = 0; i < 4; ++i) {
    // The control character in the middle gets the same mark and the text attribute as its
    // neighbours, so the display does not reveal it. The fourth cell is the blank behind the text.
    const Cell expected{static_cast<std::uint8_t>(i < 3 ? 0x07 : ' '), kTextAttr};
    EXPECT_EQ(ScreenCellAt(kFieldCol + i, kRow), expected) << i;
  }
}

TEST_F(LineTest, PasswordModeCountsOnlyTheCharactersInView) {
  LineOptionsInUse().passwordMode = true;
  LineOptionsInUse().scrollWidth = 3;
  Script({kKeyEnter});
  // The cursor stands behind six characters, so the three visible cells cover offsets 4, 5 and 6:
  // two marks and one blank. Counting the whole text would put a mark in the third cell as well.
  Edit("abcdef");
  EXPECT_EQ(ScreenCellAt(kFieldCol, kRow).ch, 0x07);
  EXPECT_EQ(ScreenCellAt(kFieldCol + 1, kRow).ch, 0x07);
  EXPECT_EQ(ScreenCellAt(kFieldCol + 2, kRow).ch, ' ');
}

std::string AreaAt(const LineRead& read, int width) {
  // Screen columns count from 1 and string positions from 0.
  return read.row.substr(LineTest::kFieldCol - 1, static_cast<std::size_t>(width));
}

TEST_F(LineTest, ScrollingKeepsTheCursorInView) {
  LineOptionsInUse().scrollWidth = 5;
  ScriptText("abcdefgh");
  // These keys follow the eight queued letters, so there are 12 reads: 4 and 8 fall within or just
  // after the typing, and 9, 10 and 11 come after Home, End and Backspace.
  Script({kKeyHome, kKeyEnd, kKeyBackspace, kKeyEnter});
  EXPECT_EQ(Edit(""), "abcdefg");
  ASSERT_EQ(reads.size(), 12u);
  // After eight letters the cursor is at offset 8 and the five cells start at offset 4, showing
  // efgh and a blank. Backspace leaves seven letters and moves the start to 3, showing defg, so
  // the cursor column stays the same.
  const struct {
    std::size_t read;
    const char* shown;
    int cursorOffset;
  } views[] = {{4, "abcd ", 4},
               {8, "efgh ", 4},
               {9, "abcde", 0},
               {10, "efgh ", 4},
               // deleting near the end scrolls back one, so more of the text shows
               {11, "defg ", 4}};
  for (const auto& view : views) {
    // Six cells are compared although the width is 5: the sixth must stay blank, because a
    // scrolled area gets no extra cursor cell.
    EXPECT_EQ(AreaAt(reads[view.read], 6), std::string(view.shown) + " ") << view.read;
    EXPECT_EQ(reads[view.read].cursor.col, kFieldCol + view.cursorOffset) << view.read;
  }
  EXPECT_EQ(test::AttrAt(kFieldCol + 5, kRow), 0x07);
}

// --- Cursor, break check and literal keys.

TEST_F(LineTest, CursorShapeFollowsTheModeAndComesBack) {
  // Position and shape are both set to values the editor would not choose itself, so the last
  // check proves that both are restored.
  CursorMove(3, 3);
  CursorSetShape(CursorShape::Hidden);
  // Ins as the first key also keeps the text, so the literal Ctrl-B is added behind ab.
  Script({kKeyIns, CtrlKey('P'), CtrlKey('B'), kKeyIns, kKeyEnter});
  EXPECT_EQ(Edit("ab"), "ab\x02");
  ASSERT_EQ(reads.size(), 5u);
  const CursorShape shapes[] = {CursorShape::HalfBlock, CursorShape::Underline,
                                CursorShape::FullBlock, CursorShape::Underline,
                                CursorShape::HalfBlock};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(reads[i].cursor.shape, shapes[i]) << i;
  EXPECT_EQ(CursorSave(), (CursorState{3, 3, CursorShape::Hidden}));
}

TEST_F(LineTest, BreakCheckOffWhileEditingAndBackAfter) {
  BreakCheckSet(true);
  // The break key arrives as an ordinary key and quits, so the typed x is dropped and abc comes
  // back.
  Script({kX, kKeyBreak});
  EXPECT_EQ(Edit("abc"), "abc");
  EXPECT_TRUE(escaped);
  for (const LineRead& read : reads) EXPECT_FALSE(read.breakCheck);
  EXPECT_TRUE(BreakCheck());
}

TEST_F(LineTest, BreakCheckLeftOffWhenItWasOff) {
  // The earlier setting is restored; the check is not simply switched on after the edit.
  BreakCheckSet(false);
  Script({kKeyEnter});
  Edit("abc");
  EXPECT_FALSE(BreakCheck());
}

TEST_F(LineTest, LiteralKeyEntersAControlCharacter) {
  // End comes first so that the literal character is added to the text and does not replace it.
  Script({kKeyEnd, CtrlKey('P'), CtrlKey('B'), kKeyEnter});
  EXPECT_EQ(Edit("ab"), "ab\x02");
  EXPECT_EQ(Area(4), "abB ");
  EXPECT_EQ(test::AttrAt(kFieldCol + 2, kRow), kCtrlAttr);
}

TEST_F(LineTest, LiteralKeyFirstReplacesTheText) {
  // Ctrl-P does not use up the first-key state: the character it introduces still counts as the
  // first one typed and clears ab.
  Script({CtrlKey('P'), CtrlKey('B'), kKeyEnter});
  EXPECT_EQ(Edit("ab"), "\x02");
}

TEST_F(LineTest, LiteralKeyRefusedWhenCtrlAttrIsTextAttr) {
  // Ctrl-P is refused, so Ctrl-B is read as an unbound command. It enters nothing but ends the
  // first-key state, which is why x is appended.
  Script({CtrlKey('P'), CtrlKey('B'), kX, kKeyEnter});
  EXPECT_EQ(Edit("ab", 10, kTextAttr), "abx");
  // A full block here would mean that the editor was waiting for a literal key.
  EXPECT_EQ(reads[1].cursor.shape, CursorShape::HalfBlock);
}

TEST_F(LineTest, LiteralKeyAllowedWithEqualAttrsWithoutLetters) {
  // Shown as its own glyph, a control character differs from a letter even in the same attribute,
  // so the refusal has no reason to apply.
  LineOptionsInUse().ctrlAsLetters = false;
  Script({kKeyEnd, CtrlKey('P'), CtrlKey('B'), kKeyEnter});
  EXPECT_EQ(Edit("ab", 10, kTextAttr), "ab\x02");
}

// --- Help and the commands without keys.

TEST_F(LineTest, HelpCallsTheHookWithTheHelpIndex) {
  std::vector<std::tuple<std::uint8_t, const void*, std::uint16_t>> calls;
  LineHelpHook() = [&](std::uint8_t component, const void* item, std::uint16_t help) {
    calls.emplace_back(component, item, help);
  };
  LineHelpIndex() = 77;
  // Both bindings of help are used, and each must call the hook once without ending the edit or
  // changing the text.
  Script({kKeyF1, kMouseLeftRight, kKeyEnter});
  EXPECT_EQ(Edit("abc"), "abc");
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& call : calls) {
    EXPECT_EQ(call, (std::tuple<std::uint8_t, const void*, std::uint16_t>{2, nullptr, 77}));
  }
}

TEST_F(LineTest, CommandsTwentyToTwentyNineEndLikeEnter) {
  auto& table = LineKeyTable();
  ASSERT_TRUE(AddCommand(table, table.size() - 1, 20, 1, FunctionKey(10), 0));
  ASSERT_TRUE(AddCommand(table, table.size() - 1, 29, 1, FunctionKey(9), 0));
  ASSERT_TRUE(AddCommand(table, table.size() - 1, 30, 1, FunctionKey(8), 0));
  for (Key end : {FunctionKey(10), FunctionKey(9)}) {
    Script({FunctionKey(8), kX, end});
    EXPECT_EQ(Edit("abc"), "abcx");
    EXPECT_FALSE(escaped);
  }
  EXPECT_EQ(CommandByte(LineLastCommand()), 29);
}

// --- Options.

TEST_F(LineTest, ForceUpper) {
  LineOptionsInUse().forceUpper = true;
  // The digit passes through unchanged.
  Script({Letter('a'), Letter('1'), Letter('z'), kKeyEnter});
  EXPECT_EQ(Edit(""), "A1Z");
}

TEST_F(LineTest, CursorAtStartWithoutCursorAtEnd) {
  LineOptionsInUse().cursorAtEnd = false;
  // Right and x give axbc, then Ctrl-R restores abc. It also returns the cursor to the start
  // position set by the option, so y goes in front.
  Script({kKeyRight, kX, CtrlKey('R'), Letter('y'), kKeyEnter});
  EXPECT_EQ(Edit("abc"), "yabc");
  EXPECT_EQ(reads[0].cursor.col, kFieldCol);
}

TEST_F(LineTest, OvertypeFromTheStartWithoutStartInsert) {
  LineOptionsInUse().startInsert = false;
  // Home keeps the text, so x overwrites just the a.
  Script({kKeyHome, kX, kKeyEnter});
  EXPECT_EQ(Edit("abc"), "xbc");
  EXPECT_EQ(reads[0].cursor.shape, CursorShape::Underline);
}

TEST_F(LineTest, FirstCharAddsWithoutClearOnFirstChar) {
  LineOptionsInUse().clearOnFirstChar = false;
  Script({kX, kKeyEnter});
  EXPECT_EQ(Edit("abc"), "abcx");
}

TEST_F(LineTest, BlanksKeptWithoutTrimBlanks) {
  LineOptionsInUse().trimBlanks = false;
  Script({kKeyEnter});
  EXPECT_EQ(Edit(" ab "), " ab ");
}

TEST_F(LineTest, AreaOfMaxLenWithoutCursorCell) {
  LineOptionsInUse().cursorCell = false;
  Script({kX, kKeyEnter});
  // With no cell behind the text, the cursor of a full line rests on its last character, at offset
  // 2. Typing x first still replaces everything.
  EXPECT_EQ(Edit("abc", 3), "x");
  EXPECT_EQ(reads[0].cursor.col, kFieldCol + 2);
  EXPECT_EQ(test::AttrAt(kFieldCol + 3, kRow), 0x07);
}

TEST_F(LineTest, PositionsInsideTheTextWindow) {
  LineOptionsInUse().windowRelative = true;
  // Window positions count from 1, so row 2 lands on screen row 6 + 2 - 1 = 7 and column 3 on 11 +
  // 3 - 1 = 13.
  TextWindowSet({11, 6, 60, 10});
  Script({kKeyEnter});
  std::string text = "ab";
  EditLine("P: ", 2, 3, 5, kPromptAttr, kTextAttr, kCtrlAttr, escaped, text);
  EXPECT_EQ(test::RowText(7, 13, 18), "P: ab ");
  // The prompt takes columns 13 to 15 and ab takes 16 and 17, which puts the cursor in column 18.
  EXPECT_EQ(reads[0].cursor, (CursorState{18, 7, CursorShape::HalfBlock}));
}

// --- Limits: nothing is written outside the area or the screen, nothing read past the text.

struct LimitCase {
  const char* name;
  bool cursorCell;
};

class LineEmptyAreaTest : public LineTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(LineEmptyAreaTest, MaxLenZeroTakesNothing) {
  LineOptionsInUse().cursorCell = GetParam().cursorCell;
  // Runs moves, deletions, typing and a mode switch against an area without any position; none of
  // them may move the cursor or produce text.
  Script({kX, kKeyLeft, kKeyCtrlEnd, CtrlKey('T'), CtrlKey('A'), CtrlKey('F'), kKeyIns, kX,
          kKeyBackspace, kKeyCtrlHome, kKeyEnter});
  EXPECT_EQ(Edit("abc", 0), "");
  for (const LineRead& read : reads) EXPECT_EQ(read.cursor.col, kFieldCol);
  // Even with the cursor cell, the area is at most one cell wide, and the prompt next to it must
  // remain intact.
  EXPECT_EQ(test::AttrAt(kFieldCol + 1, kRow), 0x07);
  EXPECT_EQ(test::AttrAt(kFieldCol - 1, kRow), kPromptAttr);
}

INSTANTIATE_TEST_SUITE_P(Options, LineEmptyAreaTest,
                         ::testing::Values(LimitCase{"CursorCell", true},
                                           LimitCase{"NoCursorCell", false}),
                         test::CaseName());

TEST_F(LineTest, MaxLenAbove254Becomes254) {
  // End uses up the first-key state, so x is tried as an addition to a full text and refused;
  // typed first it would have replaced all 254 characters.
  Script({kKeyEnd, kX, kKeyEnter});
  const std::string text = Edit(std::string(300, 'a'), 255);
  EXPECT_EQ(text, std::string(254, 'a'));
  // The area is wider than the rest of the row, so the cursor behind the text is held at the last
  // screen column.
  EXPECT_EQ(reads[0].cursor.col, kScreenCols);
}

TEST_F(LineTest, AreaPastTheRightEdgeIsCut) {
  // A 74-character prompt from column 1 leaves columns 75 to 80, six cells, for an area that would
  // otherwise need more.
  const std::string prompt(74, 'p');
  ScriptText("abcdefgh");
  Script({kKeyHome, kKeyEnter});
  std::string text;
  EditLine(prompt, kRow, 1, 10, kPromptAttr, kTextAttr, kCtrlAttr, escaped, text);
  // The cut concerns the display alone: after Home six characters are visible, but all eight are
  // returned.
  EXPECT_EQ(text, "abcdefgh");
  EXPECT_EQ(test::RowText(kRow, 75, 80), "abcdef");
  EXPECT_EQ(test::RowText(kRow + 1), std::string(80, ' '));
  // Drawing past column 80 would spill into the next row, so its text and attributes must both be
  // untouched.
  for (int col = 1; col <= kScreenCols; ++col) EXPECT_EQ(test::AttrAt(col, kRow + 1), 0x07);
  for (const LineRead& read : reads) EXPECT_LE(read.cursor.col, kScreenCols);
}

}  // namespace
}  // namespace kor

namespace kor::test {
namespace {

// The table the bindings build, byte for byte as it was written by hand before.
TEST(LineKeyTableTest, DefaultBindingsGiveTheTableBytes) {
  LineInit();
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      0x03, 0x00, 0x00, CommandByte(LineCmd::Quit),
      0x03, 0x00, 0x3B, CommandByte(LineCmd::Help),
      0x03, 0x00, 0x47, CommandByte(LineCmd::Start),
      0x03, 0x00, 0x4B, CommandByte(LineCmd::Left),
      0x03, 0x00, 0x4D, CommandByte(LineCmd::Right),
      0x03, 0x00, 0x4F, CommandByte(LineCmd::End),
      0x03, 0x00, 0x52, CommandByte(LineCmd::Insert),
      0x03, 0x00, 0x53, CommandByte(LineCmd::DeleteChar),
      0x03, 0x00, 0x73, CommandByte(LineCmd::WordLeft),
      0x03, 0x00, 0x74, CommandByte(LineCmd::WordRight),
      0x03, 0x00, 0x75, CommandByte(LineCmd::DeleteToEnd),
      0x03, 0x00, 0x77, CommandByte(LineCmd::DeleteToStart),
      0x02, 0x01, CommandByte(LineCmd::WordLeft),
      0x02, 0x04, CommandByte(LineCmd::Right),
      0x02, 0x06, CommandByte(LineCmd::WordRight),
      0x02, 0x07, CommandByte(LineCmd::DeleteChar),
      0x02, 0x08, CommandByte(LineCmd::DeleteLeft),
      0x02, 0x0D, CommandByte(LineCmd::Accept),
      0x02, 0x10, CommandByte(LineCmd::Literal),
      0x02, 0x12, CommandByte(LineCmd::Restore),
      0x02, 0x13, CommandByte(LineCmd::Left),
      0x02, 0x14, CommandByte(LineCmd::DeleteWord),
      0x02, 0x18, CommandByte(LineCmd::DeleteText),
      0x02, 0x19, CommandByte(LineCmd::DeleteText),
      0x02, 0x1B, CommandByte(LineCmd::Quit),
      0x02, 0x7F, CommandByte(LineCmd::DeleteLeft),
      0x03, 0x11, 0x04, CommandByte(LineCmd::End),
      0x03, 0x11, 0x0C, CommandByte(LineCmd::Restore),
      0x03, 0x11, 0x13, CommandByte(LineCmd::Start),
      0x03, 0x11, 0x19, CommandByte(LineCmd::DeleteToEnd),
      0x03, 0x00, 0xEF, CommandByte(LineCmd::Accept),
      0x03, 0x00, 0xEE, CommandByte(LineCmd::Quit),
      0x03, 0x00, 0xED, CommandByte(LineCmd::Help),
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(LineKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test
