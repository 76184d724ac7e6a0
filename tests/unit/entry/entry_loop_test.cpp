#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/entry/entry_fixture.h"
#include "ui/entry/entry_edit.h"

namespace kor::test {
namespace {

class EntryLoopTest : public EntryEditTest {
 protected:
  // Field n from 2 on edits switches[n - 2]. Only fields 0 to 2 start with a value: minutes keeps
  // its initial 5, and the other switches stay blank.
  void SetUp() override {
    EntryEditTest::SetUp();
    BuildSetupScreen();
    SetCountedText(timePicture, "Hh:mm");
    SetCountedText(switches[0], "-a");
    WatchHooks();
  }
  // A key that leaves the edit where it is shows here as a repeated id, while hookIds need not
  // grow.
  std::vector<std::uint16_t> ReadIds() const {
    std::vector<std::uint16_t> ids;
    for (const EntryRead& read : reads) ids.push_back(read.currentId);
    return ids;
  }
};

using Ids = std::vector<std::uint16_t>;

TEST_F(EntryLoopTest, DrawsEveryPromptAndFieldAndEditsInTheEditColour) {
  Script({kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Quit);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].row.substr(11, 20), "Screen saver   : 5  ");
  EXPECT_EQ(RowText(9, 12, 33), "Time picture   : Hh:mm");
  EXPECT_EQ(RowText(12, 12, 30), "KorMail  -scan : -a");
  EXPECT_EQ(RowText(18, 12, 28), "RostPack       : ");
  EXPECT_EQ(AttrAt(12, 8), 0x70);
  EXPECT_EQ(AttrAt(kFieldCol, 9), 0x7E);
  EXPECT_EQ(AttrAt(kFieldCol + 39, 18), 0x7E);
  EXPECT_EQ(AttrAt(kFieldCol, 8), 0x7E);  // drawn as not current again on leaving
}

TEST_F(EntryLoopTest, AStartIdBeyondTheFieldsStartsAtTheFirst) {
  Script({kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 9, false), EntryCmd::Quit);
  EXPECT_EQ(hookIds, Ids{0});
  EXPECT_EQ(reads[0].cursor.row, 8);
}

TEST_F(EntryLoopTest, EnterOnTheLastFieldStaysAndF10Returns43) {
  SetCountedText(switches[6], "abc");
  Script({kKeyHome, kKeyEnter, kKeyF10});
  EXPECT_EQ(EntryEdit(screen, 8, false), EntryCmd::Done);
  EXPECT_EQ(hookIds, Ids{8});  // never left, so not entered again at the text end
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(reads[2].cursor.col, kFieldCol);
  EXPECT_EQ(EntryLastCommand(), EntryCmd::Done);
}

TEST_F(EntryLoopTest, TheFirstFieldCannotBeLeftBackwards) {
  Script({kKeyUp, kKeyLeft, kKeyShiftTab, kKeyCtrlLeft, kKeyEsc});
  EntryEdit(screen, 0, false);
  EXPECT_EQ(ReadIds(), (Ids{0, 0, 0, 0, 0}));
}

// Field 1 is on row 9 and field 2 on row 12, so one Down crosses two rows without a field.
TEST_F(EntryLoopTest, DownAndUpSkipTheEmptyRows) {
  Script({kKeyDown, kKeyUp, kKeyEsc});
  EntryEdit(screen, 1, false);
  EXPECT_EQ(hookIds, (Ids{1, 2, 1}));
  EXPECT_EQ(reads[1].cursor.row, 12);
  EXPECT_EQ(reads[2].cursor.row, 9);
}

// The third digit fills the picture 999 and moves to field 1 by itself; Tab then gives 2, Enter 3
// and Shift+Tab 2 again.
TEST_F(EntryLoopTest, TabEnterAndTypingPastTheEndMoveForwards) {
  Script({Letter('1'), Letter('2'), Letter('0'), kKeyTab, kKeyEnter, kKeyShiftTab, kKeyEsc});
  EntryEdit(screen, 0, false);
  EXPECT_EQ(hookIds, (Ids{0, 1, 2, 3, 2}));
  EXPECT_EQ(minutes, 120);
}

// Home is needed first: the field is entered at its text end, where Left would only step within
// -a.
TEST_F(EntryLoopTest, LeftFromTheStartEntersThePreviousFieldAtItsEnd) {
  Script({kKeyHome, kKeyLeft, kKeyEsc});
  EntryEdit(screen, 2, false);
  EXPECT_EQ(hookIds, (Ids{2, 1}));
  EXPECT_EQ(reads[2].cursor.col, kFieldCol + 10);  // the last position of the time picture
}

TEST_F(EntryLoopTest, EscKeepsWhatEarlierFieldsStored) {
  Script({Letter('7'), kKeyEnter, Letter('s'), kKeyEnter, Letter('q'), kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Quit);
  EXPECT_EQ(minutes, 7);
  EXPECT_EQ(CountedText(timePicture), "Hh:mms");
  EXPECT_EQ(CountedText(switches[0]), "-a");
}

TEST_F(EntryLoopTest, BlankMinutesAreRefusedAndEscLeavesTheVariable) {
  Script({CtrlKey('Y'), kKeyEnter, kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Quit);
  EXPECT_EQ(backend.Tones(), std::vector<int>{700});
  EXPECT_EQ(ReadIds(), (Ids{0, 0, 0}));
  EXPECT_EQ(hookIds, (Ids{0, 0}));  // again after the refusal, to rewrite its help line
  EXPECT_EQ(minutes, 5);
  EXPECT_EQ(RowText(8, kFieldCol, kFieldCol + 2), "5  ");
}

TEST_F(EntryLoopTest, InsertModeCarriesIntoTheNextField) {
  Script({kKeyIns, kKeyEnter, kKeyHome, Letter('m'), kKeyF10});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Done);
  ASSERT_EQ(reads.size(), 5u);
  EXPECT_EQ(reads[2].cursor.shape, CursorShape::Underline);
  EXPECT_EQ(CountedText(timePicture), "mh:mm");
  EXPECT_FALSE(EntryInsertMode());
}

TEST_F(EntryLoopTest, TrimmedTextIsStored) {
  Script({kKeyHome, Letter(' '), Letter(' '), kKeyEnd, Letter(' '), kKeyF10});
  EntryEdit(screen, 2, false);
  EXPECT_EQ(CountedText(switches[0]), "-a");
}

// The cases spell the commands as numbers, so a renumbered constant fails here.
struct EndingCase {
  const char* name;
  Key key;
  std::uint8_t command;
};

class EntryEndingTest : public EntryLoopTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EntryEndingTest, StoresTheFieldAndReturnsTheCommand) {
  Script({Letter('4'), GetParam().key});
  EXPECT_EQ(CommandByte(EntryEdit(screen, 0, false)), GetParam().command);
  EXPECT_EQ(minutes, 4);
}

INSTANTIATE_TEST_SUITE_P(Keys, EntryEndingTest,
                         ::testing::Values(EndingCase{"PageDown", kKeyPgDn, 26},
                                           EndingCase{"PageUp", kKeyPgUp, 27},
                                           EndingCase{"F10", kKeyF10, 43},
                                           EndingCase{"CtrlEnter", kKeyCtrlEnter, 43}),
                         CaseName());

TEST_F(EntryLoopTest, CtrlKCtrlDIsDone) {
  Script({CtrlKey('K'), Letter('d')});
  EXPECT_EQ(EntryEdit(screen, 3, false), EntryCmd::Done);
}

TEST_F(EntryLoopTest, CtrlBreakQuitsLikeEscWithTheBreakCheckBackOn) {
  Script({Letter('4'), kKeyBreak});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Quit);
  EXPECT_EQ(minutes, 5);
  EXPECT_FALSE(reads[1].breakCheck);
  EXPECT_TRUE(BreakCheck());
}

class RequiredTest : public EntryLoopTest {
 protected:
  // The base SetUp must come first, as Field(3) needs the built form. Field 3 is bound to
  // switches[1], and the option is added to those already set.
  void SetUp() override {
    EntryLoopTest::SetUp();
    ReportErrors();
    SetCountedText(switches[1], "");
    Field(3).options |= FoRequired;
  }
};

TEST_F(RequiredTest, EnterOnTheBlankFieldIsRefusedEscIsNot) {
  Script({kKeyEnter, kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 3, false), EntryCmd::Quit);
  EXPECT_EQ(errors, (std::vector<EntryError>{{6, "Field is required."}}));
  EXPECT_EQ(ReadIds(), (Ids{3, 3}));
}

TEST_F(RequiredTest, F10ElsewhereMakesTheBlankFieldCurrent) {
  Script({kKeyF10, kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Quit);
  EXPECT_EQ(errors, (std::vector<EntryError>{{6, "Field is required."}}));
  EXPECT_EQ(hookIds, (Ids{0, 3}));
}

TEST_F(RequiredTest, FilledRequiredFieldLetsF10End) {
  Script({Letter('x'), kKeyF10});
  EXPECT_EQ(EntryEdit(screen, 3, false), EntryCmd::Done);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(CountedText(switches[1]), "x");
}

TEST_F(EntryLoopTest, APreEditHookThatMovesTheEditTakesEffectBeforeAnyKey) {
  // Takes the place of the recording hook, so it has to fill hookIds itself.
  screen.preEditHook = [this](EntryScreen& s) {
    hookIds.push_back(s.currentId);
    // The hook runs again for field 5; the size check makes it redirect the edit only once.
    if (hookIds.size() == 1) s.currentId = 5;
  };
  Script({kKeyEsc});
  EntryEdit(screen, 0, false);
  EXPECT_EQ(hookIds, (Ids{0, 5}));
  EXPECT_EQ(ReadIds(), Ids{5});
  EXPECT_EQ(reads[0].cursor.row, 15);
}

TEST_F(EntryLoopTest, WrapOneGoesRound) {
  screen.wrap = EntryWrap::Round;
  Script({kKeyEnter, kKeyLeft, kKeyEsc});
  EntryEdit(screen, 8, false);
  EXPECT_EQ(hookIds, (Ids{8, 0, 8}));
}

TEST_F(EntryLoopTest, WrapTwoEndsWithPageDownAndPageUp) {
  screen.wrap = EntryWrap::EndEdit;
  Script({kKeyEnter});
  EXPECT_EQ(EntryEdit(screen, 8, false), EntryCmd::PageDown);
  Script({kKeyUp});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::PageUp);
}

TEST_F(EntryLoopTest, ReadOnlyMovesButStoresNothing) {
  Script({Letter('7'), kKeyEnter, CtrlKey('Y'), kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 0, true), EntryCmd::Quit);
  EXPECT_EQ(hookIds, (Ids{0, 1}));
  EXPECT_EQ(minutes, 5);
  EXPECT_EQ(CountedText(timePicture), "Hh:mm");
}

TEST_F(EntryLoopTest, ProtectedFieldsArePassedOver) {
  Field(0).options |= FoProtected;
  Field(2).options |= FoProtected;
  Script({kKeyEnter, kKeyEsc});
  EntryEdit(screen, 0, false);
  EXPECT_EQ(hookIds, (Ids{1, 3}));
}

// currentId still names the field being left when this hook runs. Esc leaves field 2, so it is
// reported too.
TEST_F(EntryLoopTest, PostEditHookSeesTheFieldLeft) {
  Ids left;
  screen.postEditHook = [&](EntryScreen& s) { left.push_back(s.currentId); };
  Script({kKeyEnter, kKeyDown, kKeyEsc});
  EntryEdit(screen, 0, false);
  EXPECT_EQ(left, (Ids{0, 1, 2}));
}

TEST(EntryEditStartTest, AScreenNeverInitialisedOrAllProtectedGivesZero) {
  EntryScreensInit();
  EntryScreen screen;
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::None);
  EntryInit(screen);
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::None);
}

class OneFieldTest : public EntryEditTest {
 protected:
  void SetUp() override {
    EntryEditTest::SetUp();
    EntryInit(screen);
    ASSERT_TRUE(EntryAddLong(screen,
                             {.prompt = "N: ",
                              .promptRow = 2,
                              .promptCol = 2,
                              .picture = "99",
                              .row = 2,
                              .col = 5,
                              .help = 0},
                             0, 99, minutes));
  }
};

TEST_F(OneFieldTest, OnlyEnterLeavesAndEndsWithPageDown) {
  Script({kKeyDown, kKeyUp, kKeyLeft, kKeyTab, kKeyEnter});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::PageDown);
  EXPECT_EQ(reads.size(), 5u);
  EXPECT_EQ(screen.wrap, EntryWrap::EndEdit);
}

}  // namespace
}  // namespace kor::test

namespace kor::test {
namespace {

// Where a click lands in the setup form: prompts from column 12, fields from column 29 (40
// wide), rows 8, 9 and 12 to 18.
struct ClickCase {
  const char* name;
  int col, row;
  std::optional<std::uint16_t> field;
};

void PrintTo(const ClickCase& c, std::ostream* os) {
  *os << c.name;
}

class EntryClickAtTest : public EntryLoopTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(EntryClickAtTest, NamesTheFieldUnderTheClick) {
  EntryDrawScreen(screen);
  EXPECT_EQ(EntryFieldAt(screen, GetParam().col, GetParam().row), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(Places, EntryClickAtTest,
                         ::testing::Values(ClickCase{"FirstPromptCharacter", 12, 8, 0},
                                           ClickCase{"LastPromptCharacter", 28, 9, 1},
                                           ClickCase{"FieldsFirstColumn", 29, 12, 2},
                                           ClickCase{"FieldsLastColumn", 68, 18, 8},
                                           ClickCase{"BeforeThePrompt", 11, 8, std::nullopt},
                                           ClickCase{"AfterTheField", 69, 13, std::nullopt},
                                           ClickCase{"ARowWithoutAField", 30, 10, std::nullopt},
                                           ClickCase{"OffTheScreen", 0, 0, std::nullopt}),
                         CaseName());

TEST_F(EntryLoopTest, AClickMakesTheFieldUnderItCurrentAndBesideEveryFieldDoesNothing) {
  Mouse().eventCol = 14;
  Mouse().eventRow = 15;
  Script({kMouseLeft, kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 0, false), EntryCmd::Quit);
  EXPECT_EQ(hookIds, (Ids{0, 5}));
  hookIds.clear();
  Mouse().eventCol = 40;
  Mouse().eventRow = 10;
  Script({kMouseLeft, kKeyEsc});
  EXPECT_EQ(EntryEdit(screen, 1, false), EntryCmd::Quit);
  EXPECT_EQ(hookIds, Ids{1});
}

}  // namespace
}  // namespace kor::test
