#include "ui/host/key_relay.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"

namespace kor {
namespace {

struct RelayCase {
  const char* name;
  const char* childModes;  // what the child wrote to its terminal first
  const char* typed;       // what the real terminal sent
  const char* childReads;
};

class KeyRelayTest : public ::testing::TestWithParam<RelayCase> {};

TEST_P(KeyRelayTest, GivesTheChildTheKeyAsItsModesAsk) {
  ChildEmulator child(25, 80, true);
  child.Feed(GetParam().childModes);
  child.TakeReply();
  KeyRelay relay;
  relay.Feed(GetParam().typed, 0, child);
  EXPECT_EQ(child.TakeReply(), GetParam().childReads);
  EXPECT_FALSE(relay.Deadline());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyRelayTest,
    ::testing::Values(
        RelayCase{"UpFromTheKeypadModeToANormalChild", "", "\x1bOA", "\x1b[A"},
        RelayCase{"UpToAChildInApplicationCursorMode", "\x1b[?1h", "\x1b[A", "\x1bOA"},
        RelayCase{"CtrlRight", "", "\x1b[1;5C", "\x1b[1;5C"},
        RelayCase{"CtrlLeftOfRxvt", "", "\x1bOd", "\x1b[1;5D"},
        RelayCase{"LinuxConsoleF1", "", "\x1b[[A", "\x1bOP"},
        RelayCase{"F5", "", "\x1b[15~", "\x1b[15~"},
        RelayCase{"ShiftF3", "", "\x1b[1;2R", "\x1b[1;2R"},
        RelayCase{"ShiftTab", "", "\x1b[Z", "\x1b[Z"},
        RelayCase{"PgDnAndDelete", "", "\x1b[6~\x1b[3~", "\x1b[6~\x1b[3~"},
        RelayCase{"KeypadDigitToANumericKeypad", "", "\x1bOq", "1"},
        RelayCase{"KeypadDigitToAnApplicationKeypad", "\x1b=", "\x1bOq", "\x1bOq"},
        RelayCase{"KeyboardSignalsAsCharacters", "", "\x03\x1c\x1a", "\x03\x1c\x1a"},
        RelayCase{"Utf8Text", "", "a\xc3\xa9\xe6\x97\xa5\r", "a\xc3\xa9\xe6\x97\xa5\r"},
        RelayCase{"AltLetter", "", "\x1bx", "\x1bx"},
        RelayCase{"PasteToAChildWithoutBracketedPaste", "", "\x1b[200~a\x1b[Ab\x1b[201~",
                  "a\x1b[Ab"},
        RelayCase{"PasteToAChildWithBracketedPaste", "\x1b[?2004h", "\x1b[200~ab\x1b[201~",
                  "\x1b[200~ab\x1b[201~"},
        RelayCase{"MouseReportsDroppedWhereTheChildAskedForNone", "",
                  "\x1b[<0;3;4Mx\x1b[M !!y\x1b[32;3;4Mz", "xyz"},
        // The real terminal's form, whichever, becomes the child's.
        RelayCase{"SgrClickToAnSgrChild", "\x1b[?1000h\x1b[?1006h", "\x1b[<0;3;4M\x1b[<0;3;4m",
                  "\x1b[<0;3;4M\x1b[<0;3;4m"},
        RelayCase{"SgrClickToAnX10Child", "\x1b[?1000h", "\x1b[<2;3;4M\x1b[<2;3;4m",
                  "\x1b[M\"#$\x1b[M##$"},
        RelayCase{"X10ClickToAnSgrChild", "\x1b[?1000h\x1b[?1006h", "\x1b[M!#$\x1b[M##$",
                  "\x1b[<1;3;4M\x1b[<1;3;4m"},
        RelayCase{"UrxvtCtrlClickToAnSgrChild", "\x1b[?1000h\x1b[?1006h", "\x1b[48;3;4M",
                  "\x1b[<16;3;4M"},
        RelayCase{"WheelToAnSgrChild", "\x1b[?1000h\x1b[?1006h", "\x1b[<65;3;4M", "\x1b[<65;3;4M"},
        RelayCase{"DragOnlyToAChildThatAskedForDrags", "\x1b[?1000h\x1b[?1006h",
                  "\x1b[<0;3;4M\x1b[<32;5;4M\x1b[<0;5;4m", "\x1b[<0;3;4M\x1b[<0;5;4m"},
        RelayCase{"DragToADragChild", "\x1b[?1002h\x1b[?1006h", "\x1b[<0;3;4M\x1b[<32;5;4M",
                  "\x1b[<0;3;4M\x1b[<32;5;4M"},
        RelayCase{"ClickOutsideTheChildsScreen", "\x1b[?1000h\x1b[?1006h", "\x1b[<0;81;4M", ""},
        RelayCase{"UnknownSequencePassedOn", "", "\x1b[99q", "\x1b[99q"}),
    test::CaseName());

TEST(KeyRelay, HoldsALoneEscUntilItsTimeAndCompletesACutSequence) {
  ChildEmulator child(25, 80, true);
  KeyRelay relay;
  relay.Feed("\x1b", 0, child);
  EXPECT_EQ(child.TakeReply(), "");
  relay.Expire(KeyRelay::kSequenceWaitMs - 1, child);
  EXPECT_EQ(child.TakeReply(), "");
  relay.Expire(KeyRelay::kSequenceWaitMs, child);
  EXPECT_EQ(child.TakeReply(), "\x1b");

  relay.Feed("\x1b[1;", 100, child);
  relay.Feed("5A", 110, child);
  EXPECT_EQ(child.TakeReply(), "\x1b[1;5A");
}

TEST(KeyRelay, APasteCutAtItsEndMarkGoesOnWithTheNextBytes) {
  ChildEmulator child(25, 80, true);
  child.Feed("\x1b[?2004h");
  KeyRelay relay;
  relay.Feed("\x1b[200~one\x1b[20", 0, child);
  relay.Feed("1~two", 1, child);
  EXPECT_EQ(child.TakeReply(), "\x1b[200~one\x1b[201~two");
}

}  // namespace
}  // namespace kor
