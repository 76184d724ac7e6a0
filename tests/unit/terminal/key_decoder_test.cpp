#include "ui/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "ui/terminal/key_map.h"

namespace kor {
namespace {

// Only the built-in sequences, with kbs as given: the decoder's own rules, whatever terminfo
// this machine has.
std::vector<KeySequence> BuiltInMap(const std::string& kbs = "\x7f") {
  return BuildKeyMap([kbs](const char* name) { return std::string(name) == "kbs" ? kbs : ""; });
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// With the mouse off every input is a key.
std::vector<Key> TakeAll(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const auto input = decoder.TakeInput()) {
    const Key* key = std::get_if<Key>(&*input);
    EXPECT_NE(key, nullptr) << "a mouse report with the mouse off";
    if (key) keys.push_back(*key);
  }
  return keys;
}

// Bytes the caller read at atMs. Fresh ones arrived then, after the caller had found nothing
// waiting until atMs; waiting ones had arrived earlier and were read late (a read cut a burst,
// or the program was busy), so nothing was settled before them.
enum class Arrival { Fresh, Waiting };

struct Step {
  std::string bytes;
  std::int64_t atMs = 0;
  Arrival arrival = Arrival::Fresh;
};

// The steps run in order through one decoder, and keys is the total outcome, not that of each
// step. At least one step is needed, because the test reads the time of the last one.
struct DecodeCase {
  const char* name;
  std::vector<Step> steps;
  std::vector<Key> keys;  // once everything waiting has been settled
  bool utf8 = true;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecodeTest, GivesTheKeys) {
  const DecodeCase& c = GetParam();
  KeyDecoder decoder(BuiltInMap(), c.utf8);
  for (const Step& step : c.steps) {
    // A fresh read means the caller was idle until atMs, so whatever has waited 50 ms is settled
    // before new bytes join it. For ESC [ 1 ; 5 at 0 and x at 60 this drops the sequence and x is
    // typed; without the call x would be taken as its final byte. A waiting read skips it, so ESC
    // [ at 0 and B read at 61 still give Down.
    if (step.arrival == Arrival::Fresh) decoder.Expire(step.atMs);
    decoder.Feed(step.bytes, step.atMs);
  }
  // One second is far beyond the wait, so a lone ESC or half a sequence at the end is settled here
  // and no deadline may remain.
  decoder.Expire(c.steps.back().atMs + 1000);
  EXPECT_EQ(TakeAll(decoder), c.keys);
  EXPECT_FALSE(decoder.Deadline().has_value());
}

const Key kAltA = AltLetterKey('a');
const Key kAltB = AltLetterKey('b');
const Key kAltO = AltLetterKey('o');

INSTANTIATE_TEST_SUITE_P(
    Bytes, KeyDecodeTest,
    ::testing::Values(
        DecodeCase{"PlainCharacters", {{"aZ 9~"}}, {'a', 'Z', ' ', '9', '~'}},
        DecodeCase{"EnterAndCtrlEnterApart", {{"\r\n"}}, {kKeyEnter, kKeyCtrlEnter}},
        DecodeCase{"TabAndShiftTab", {{"\t\x1b[Z"}}, {kKeyTab, kKeyShiftTab}},
        DecodeCase{"CtrlLettersEvenSignalAndFlowControl",
                   {{"\x01\x03\x11\x13\x1a"}},
                   {0x01, 0x03, 0x11, 0x13, 0x1A}},
        DecodeCase{"CtrlBackslashIsCtrlBreak", {{"a\x1c"}}, {'a', kKeyBreak}},
        DecodeCase{"NulIsDropped", {{std::string("a\0b", 3)}}, {'a', 'b'}},
        DecodeCase{"EscPrefixGivesAltLetters",
                   {{"\x1b"
                     "a\x1b"
                     "B"}},
                   {kAltA, kAltB}},
        DecodeCase{"EscEscIsEscThenAfresh",
                   {{"\x1b\x1b"
                     "a"}},
                   {kKeyEsc, kAltA}},
        DecodeCase{"EscEscAloneIsTwoEscs", {{"\x1b\x1b"}}, {kKeyEsc, kKeyEsc}},
        DecodeCase{"EscThenControlKey", {{"\x1b\r"}}, {kKeyEsc, kKeyEnter}},
        DecodeCase{"AltWithoutALetterIsDropped",
                   {{"\x1b"
                     "1x"}},
                   {'x'}},
        DecodeCase{"EscOAloneIsAltO", {{"\x1bO"}}, {kAltO}},
        DecodeCase{"EscOThenEsc", {{"\x1bO\x1b"}}, {kAltO, kKeyEsc}},
        DecodeCase{"UnknownCsiDroppedWhole", {{"\x1b[1;9Xa\x1b[99~b\x1b[?25hc"}}, {'a', 'b', 'c'}},
        DecodeCase{"UnknownSs3DroppedWhole", {{"\x1bOzq"}}, {'q'}},
        DecodeCase{"UnknownLinuxKeyDroppedWhole", {{"\x1b[[Fx"}}, {'x'}},
        DecodeCase{"ControlByteBreaksASequence", {{"\x1b[1\r"}}, {kKeyEnter}},
        DecodeCase{
            "OverlongSequenceDroppedAtOnce", {{"\x1b[" + std::string(41, '1') + "xy"}}, {'y'}},
        DecodeCase{"OverlongSequenceDroppedInPieces",
                   {{"\x1b[" + std::string(40, '1'), 0}, {"1x", 10}, {"y", 20}},
                   {'y'}},
        DecodeCase{"OverlongSequenceLosesItsFinalByte", {{"\x1b[" + Repeat("1;", 15) + "A"}}, {}},
        DecodeCase{"OverlongSequenceWithEndlessParameters",
                   {{"\x1b[" + Repeat("1;", 100000) + "Ax"}},
                   {'x'}},
        DecodeCase{"OverlongSequenceBrokenByAControlByte",
                   {{"\x1b[" + std::string(40, '1') + "\r"}},
                   {kKeyEnter}},
        DecodeCase{"OverlongSequenceEndsWithAPause",
                   {{"\x1b[" + std::string(40, '1'), 0}, {"1x", 60}},
                   {'1', 'x'}},
        DecodeCase{"UnfinishedSequenceDroppedOnTimeout", {{"\x1b[1;5", 0}, {"x", 60}}, {'x'}},
        DecodeCase{"SequenceSplitOverTwoFeeds", {{"\x1b[1;", 0}, {"5D", 10}}, {kKeyCtrlLeft}},
        DecodeCase{"EscOSplitFromItsFinal", {{"\x1bO", 0}, {"A", 30}}, {kKeyUp}},
        DecodeCase{"BurstCutInsideASequenceReadLate",
                   {{"\x1b[B\x1b[", 0}, {"B", 61, Arrival::Waiting}},
                   {kKeyDown, kKeyDown}},
        DecodeCase{"BurstCutAfterItsEscReadLate",
                   {{"\x1b[B\x1b", 0}, {"[B\x1b[B", 500, Arrival::Waiting}},
                   {kKeyDown, kKeyDown, kKeyDown}},
        DecodeCase{
            "OscEndedByStDroppedWhole", {{"a\x1b]11;rgb:1234/5678/9abc\x1b\\b"}}, {'a', 'b'}},
        DecodeCase{"OscEndedByBelDroppedWhole", {{"\x1b]10;rgb:ffff/ffff/ffff\ab"}}, {'b'}},
        DecodeCase{"TitleReportDroppedWhole", {{"\x1b]lKorTools \xc3\xa9\x1b\\x"}}, {'x'}},
        DecodeCase{"DecrqssAnswerDroppedWhole", {{"\x1bP1$r0;1m\x1b\\x"}}, {'x'}},
        DecodeCase{"ApcPmAndSosDroppedWhole",
                   {{"\x1b_Gi=1;OK\x1b\\a\x1b^note\x1b\\b\x1bXstart\x1b\\c"}},
                   {'a', 'b', 'c'}},
        DecodeCase{"StringWithControlBytesDroppedWhole", {{"\x1bPq\r\n\t\x1c#0;2\x1b\\x"}}, {'x'}},
        DecodeCase{"StringSplitAnywhere",
                   {{"\x1b", 0}, {"]11;rgb:1", 10}, {"234/5678/9abc\x1b", 20}, {"\\b", 30}},
                   {'b'}},
        DecodeCase{"StringEndsWithAPause", {{"\x1b]11;rgb:1234", 0}, {"ab", 60}}, {'a', 'b'}},
        DecodeCase{"StringCancelledByCan", {{"\x1b]11;rgb\x18x"}}, {'x'}},
        DecodeCase{"EscInsideAStringStartsAfresh", {{"\x1b]11;rgb\x1b[Ax"}}, {kKeyUp, 'x'}},
        DecodeCase{"EscAtTheEndOfAStringGoesWithIt", {{"\x1b]11;rgb\x1b", 0}}, {}},
        DecodeCase{"EscPAloneIsAltP", {{"\x1bP", 0}, {"x", 60}}, {AltLetterKey('p'), 'x'}},
        DecodeCase{"EscXAloneIsAltX", {{"\x1bX"}}, {AltLetterKey('x')}},
        DecodeCase{"EscRightBracketAloneIsDropped", {{"\x1b]", 0}, {"x", 60}}, {'x'}},
        DecodeCase{"EmptyDcsDroppedWhole", {{"\x1bP\x1b\\x"}}, {'x'}},
        DecodeCase{"C1StringsInUtf8",
                   {{"\xc2\x9d"
                     "11;rgb:0/0/0\xc2\x9c"
                     "a\x9d"
                     "11;rgb\x07"
                     "b\xc2\x90"
                     "1$r\x1b\\c"}},
                   {'a', 'b', 'c'}},
        DecodeCase{"RawStByteInsideUtf8TextIsText", {{"\x1b]2;\xc3\x9c\x07x"}}, {'x'}},
        DecodeCase{"C1StringsInLatin1",
                   {{"\x9d"
                     "11;rgb:0/0/0\x9c"
                     "a\x90"
                     "1$r\x9c"
                     "b\x9f"
                     "G\x07\xe9"}},
                   {'a', 'b', 0x82},
                   false},
        DecodeCase{"X10MouseReportDroppedWhole", {{"\x1b[M #Hx\x1b[M`!!y"}}, {'x', 'y'}},
        DecodeCase{"X10MouseReportSplitOverReads", {{"\x1b[", 0}, {"M #", 10}, {"Hx", 20}}, {'x'}},
        DecodeCase{"X10MouseReportWithUtf8Coordinates", {{"\x1b[M \xc2\x80\xc2\x85x"}}, {'x'}},
        DecodeCase{"UnfinishedX10MouseReportDroppedOnTimeout", {{"\x1b[M #"}}, {}},
        DecodeCase{"SgrMouseReportsDroppedWhole",
                   {{"\x1b[<0;12;5Mx\x1b[<0;12;5my\x1b[<64;1;1Mz"}},
                   {'x', 'y', 'z'}},
        DecodeCase{"UrxvtMouseReportDroppedWhole", {{"\x1b[32;12;5Mx"}}, {'x'}},
        DecodeCase{"KnownSequencesBackToBack",
                   {{"\x1b[A\x1bOB\x1b[1~\x1b[4~\x1b[[A\x1b[21~"}},
                   {kKeyUp, kKeyDown, kKeyHome, kKeyEnd, kKeyF1, kKeyF10}},
        DecodeCase{
            "KeypadInApplicationMode", {{"\x1bOq\x1bOy\x1bOk\x1bOM"}}, {'1', '9', '+', kKeyEnter}},
        DecodeCase{"Utf8BecomesCp437", {{"\xc3\xa9\xe2\x95\x94\xc3\x87"}}, {0x82, 0xC9, 0x80}},
        DecodeCase{"Utf8SplitOverTwoFeeds", {{"\xc3", 0}, {"\xa9", 5}}, {0x82}},
        DecodeCase{"CharacterCp437LacksIsDropped",
                   {{"a\xf0\x9f\x98\x80"
                     "b"}},
                   {'a', 'b'}},
        DecodeCase{"BrokenUtf8IsDropped",
                   {{"\x80\xff\xc0\xafz\xc3"
                     "a"}},
                   {'z', 'a'}},
        DecodeCase{"GlyphsOfControlCodesAreNotTyped", {{"\xe2\x98\xba"}}, {}},
        DecodeCase{"Latin1OutsideUtf8", {{"\xe9\xc7\x80"}}, {0x82, 0x80}, false}));

TEST(KeyDecoderTest, LoneEscWaitsItsTime) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("\x1b", 1000);
  EXPECT_EQ(decoder.Deadline(), 1000 + KeyDecoder::kSequenceWaitMs);
  decoder.Expire(1049);
  EXPECT_FALSE(decoder.HasInput());
  decoder.Expire(1050);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyEsc});
  EXPECT_FALSE(decoder.Deadline().has_value());
}

// A sequence cut while the program was away (writing to a slow terminal) gets its whole wait
// once the program listens again: the rest that comes then still makes the arrow.
TEST(KeyDecoderTest, TimeAwayIsNoSilence) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("\x1b[", 1000);
  const std::int64_t listening = 1300;
  EXPECT_EQ(decoder.Deadline(listening), listening + KeyDecoder::kSequenceWaitMs);
  decoder.Expire(listening + KeyDecoder::kSequenceWaitMs - 1, listening);
  EXPECT_FALSE(decoder.HasInput());
  decoder.Feed("B", listening + 30);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyDown});
  // Listening since before the last byte changes nothing.
  decoder.Feed("\x1b", 2000);
  decoder.Expire(2000 + KeyDecoder::kSequenceWaitMs, 1500);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyEsc});
}

// At 49 the letter still joins the ESC. In the second round Expire at 150 reaches the deadline of
// 100 + 50, so Esc is already out and the letter stands alone.
TEST(KeyDecoderTest, ALetterInTimeMakesAltOtherwiseEscAndTheLetter) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("\x1b", 0);
  decoder.Feed("a", 49);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kAltA});
  decoder.Feed("\x1b", 100);
  decoder.Expire(150);  // nothing came in the meantime
  decoder.Feed("a", 150);
  EXPECT_EQ(TakeAll(decoder), (std::vector<Key>{kKeyEsc, 'a'}));
}

// Each Feed moves the deadline: the bytes at 40 put it at 90, so Expire at 80 leaves the sequence
// whole and D completes it. Counted from the first byte it would have ended at 50.
TEST(KeyDecoderTest, WaitingCountsFromTheLastByte) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("\x1b[1", 0);
  decoder.Feed(";5", 40);
  decoder.Expire(80);
  decoder.Feed("D", 85);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyCtrlLeft});
}

// The 5 and D would have completed Ctrl+Left had ESC [ 1 ; survived. Coming out as plain
// characters, without a and b, they show that both the half sequence and the finished keys are
// gone.
TEST(KeyDecoderTest, ClearForgetsWaitingBytesAndKeys) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("ab\x1b[1;", 0);
  decoder.Clear();
  EXPECT_FALSE(decoder.Deadline().has_value());
  decoder.Feed("5D", 1);
  EXPECT_EQ(TakeAll(decoder), (std::vector<Key>{'5', 'D'}));
}

TEST(KeyDecoderTest, CursorPositionReportsAreNoKeys) {
  using Report = KeyDecoder::CursorReport;
  // The rows hold a report of row and column, two reports of which the later one counts, and three
  // shapes that give none: a private ?, a single number and a row of 0.
  const struct {
    const char* bytes;
    std::optional<Report> report;
  } cases[] = {
      {"a\x1b[12;5Rb", Report{12, 5}}, {"a\x1b[3;80R\x1b[24;1Rb", Report{24, 1}},
      {"a\x1b[?12;5Rb", std::nullopt}, {"a\x1b[12Rb", std::nullopt},
      {"a\x1b[0;5Rb", std::nullopt},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder(BuiltInMap(), true);
    decoder.Feed(c.bytes, 0);
    EXPECT_EQ(TakeAll(decoder), (std::vector<Key>{'a', 'b'})) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoder.TakeCursorReport(), c.report) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoder.TakeCursorReport().has_value());
  }
}

TEST(KeyDecoderTest, EndlessParametersAreDroppedWithoutWaiting) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("\x1b[" + std::string(100, '1'), 0);
  EXPECT_FALSE(decoder.Deadline().has_value());
  decoder.Feed("xy", 1);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{'y'});
}

TEST(KeyDecoderTest, AStringOfAnyLengthHoldsNothing) {
  KeyDecoder decoder(BuiltInMap(), true);
  decoder.Feed("\x1bP", 0);
  for (int i = 1; i <= 1000; ++i) {
    decoder.Feed(std::string(1000, 'q'), i % 40);
    EXPECT_FALSE(decoder.Deadline().has_value());
  }
  decoder.Feed("\x1b\\x", 40);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{'x'});
}

// In ISO-8859-2 0xE9 is é as in ISO-8859-1, but 0xB1 is ą, which code page 437 has not:
// the byte is not ± (F1h). A byte that is no character gives nothing.
TEST(KeyDecoderTest, ReadsBytesAsTheLocalesSingleByteCharacters) {
  SingleByteCharacters latin2 = Latin1Characters();
  latin2[0xB1 - 0x80] = 0x0105;
  latin2[0xA0 - 0x80] = 0;
  KeyDecoder decoder(BuiltInMap(), false, KeyDecoder::kSequenceWaitMs, latin2);
  decoder.Feed("\xe9\xb1\xa0\xfc", 0);
  EXPECT_EQ(TakeAll(decoder), (std::vector<Key>{0x82, 0x81}));
}

TEST(KeyDecoderTest, TheWaitIsTheCallersToGive) {
  KeyDecoder decoder(BuiltInMap(), true, 200);
  decoder.Feed("\x1b", 0);
  EXPECT_EQ(decoder.Deadline(), 200);
  decoder.Expire(199);
  decoder.Feed("[", 60);
  decoder.Expire(259);
  decoder.Feed("C", 120);
  decoder.Feed("\x1b", 400);
  decoder.Expire(599);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyRight});
  decoder.Expire(600);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyEsc});
}

struct BackspaceCase {
  const char* kbs;
  Key fromDel;    // the key 7Fh gives
  Key fromCtrlH;  // the key 08h gives
};

TEST(KeyMapTest, BackspaceIsTheByteKbsNamesAndCtrlBackspaceTheOther) {
  const BackspaceCase cases[] = {
      {"\x7f", kKeyBackspace, kKeyCtrlBackspace},
      {"\x08", kKeyCtrlBackspace, kKeyBackspace},
      {"", kKeyBackspace, kKeyCtrlBackspace},
  };
  for (const BackspaceCase& c : cases) {
    KeyDecoder decoder(BuiltInMap(c.kbs), true);
    decoder.Feed("\x7f\x08", 0);
    EXPECT_EQ(TakeAll(decoder), (std::vector<Key>{c.fromDel, c.fromCtrlH})) << int{c.kbs[0]};
  }
}

TEST(KeyMapTest, TerminfoSequencesWinOverBuiltInOnes) {
  // A terminal whose Home key sends what others send for F1.
  const auto map =
      BuildKeyMap([](const char* name) { return std::string(name) == "khome" ? "\x1bOP" : ""; });
  KeyDecoder decoder(map, true);
  decoder.Feed("\x1bOP", 0);
  EXPECT_EQ(TakeAll(decoder), std::vector<Key>{kKeyHome});
}

// Terminfo may give a plain control byte for an arrow, here line feed for Down and 08h for Left.
// Taken as they stand they would replace Ctrl+Enter and Ctrl+Backspace.
TEST(KeyMapTest, ControlBytesFromTerminfoCannotTakeKeysAway) {
  const auto map = BuildKeyMap([](const char* name) {
    const std::string cap = name;
    if (cap == "kcud1") return std::string("\n");
    if (cap == "kcub1") return std::string("\x08");
    return std::string();
  });
  KeyDecoder decoder(map, true);
  decoder.Feed("\n\x08", 0);
  EXPECT_EQ(TakeAll(decoder), (std::vector<Key>{kKeyCtrlEnter, kKeyCtrlBackspace}));
}

TEST(KeyMapTest, UnknownTerminalHasNoMap) {
  EXPECT_FALSE(KeyMapForTerminal("no-such-terminal-kortools").has_value());
}

struct TerminalKey {
  const char* bytes;
  Key key;
};

struct TerminalCase {
  const char* terminal;
  std::vector<TerminalKey> keys;
};

void PrintTo(const TerminalCase& c, std::ostream* os) {
  *os << c.terminal;
}

// What each terminal sends, with the keypad in transmit mode and without.
const std::vector<TerminalKey> kCommonKeys = {
    {"\x1b[A", kKeyUp},
    {"\x1b[B", kKeyDown},
    {"\x1b[C", kKeyRight},
    {"\x1b[D", kKeyLeft},
    {"\x1b[5~", kKeyPgUp},
    {"\x1b[6~", kKeyPgDn},
    {"\x1b[2~", kKeyIns},
    {"\x1b[3~", kKeyDel},
    {"\x1b[17~", FunctionKey(6)},
    {"\x1b[18~", FunctionKey(7)},
    {"\x1b[19~", FunctionKey(8)},
    {"\x1b[20~", FunctionKey(9)},
    {"\x1b[21~", kKeyF10},
    {"\x7f", kKeyBackspace},
    {"\x08", kKeyCtrlBackspace},
    {"\r", kKeyEnter},
    {"\n", kKeyCtrlEnter},
    {"\t", kKeyTab},
    {"\x1c", kKeyBreak},
    {"\x1b"
     "a",
     AltLetterKey('a')},
};

// The number after the semicolon is the modifier, 5 for Ctrl and 3 for Alt, so ESC [ 1 ; 5 D is
// Ctrl+Left and ESC [ 1 ; 3 P is Alt+F1.
const std::vector<TerminalKey> kXtermStyleKeys = {
    {"\x1bOA", kKeyUp},          {"\x1bOB", kKeyDown},        {"\x1bOC", kKeyRight},
    {"\x1bOD", kKeyLeft},        {"\x1bOP", FunctionKey(1)},  {"\x1bOQ", FunctionKey(2)},
    {"\x1bOR", FunctionKey(3)},  {"\x1bOS", FunctionKey(4)},  {"\x1b[15~", FunctionKey(5)},
    {"\x1b[Z", kKeyShiftTab},    {"\x1b[1;5D", kKeyCtrlLeft}, {"\x1b[1;5C", kKeyCtrlRight},
    {"\x1b[1;5H", kKeyCtrlHome}, {"\x1b[1;5F", kKeyCtrlEnd},  {"\x1b[5;5~", kKeyCtrlPgUp},
    {"\x1b[6;5~", kKeyCtrlPgDn}, {"\x1b[1;3P", kKeyAltF1},
};

std::vector<TerminalKey> Join(std::vector<TerminalKey> a, const std::vector<TerminalKey>& b,
                              const std::vector<TerminalKey>& c) {
  a.insert(a.end(), b.begin(), b.end());
  a.insert(a.end(), c.begin(), c.end());
  return a;
}

class TerminalKeysTest : public ::testing::TestWithParam<TerminalCase> {};

// Every key arrives at once, with nothing left waiting: no sequence of the map is the start
// of another one.
TEST_P(TerminalKeysTest, EachKeyArrivesWholeAndAtOnce) {
  const TerminalCase& c = GetParam();
  const auto map = KeyMapForTerminal(c.terminal);
  ASSERT_TRUE(map.has_value()) << "terminfo has no entry " << c.terminal;
  KeyDecoder decoder(*map, true);
  // One decoder takes all the keys in turn and Expire is never called. If a sequence were also the
  // start of a longer one, its bytes would wait, the key would be absent and a deadline would
  // stand.
  for (const TerminalKey& k : c.keys) {
    decoder.Feed(k.bytes, 0);
    EXPECT_EQ(TakeAll(decoder), std::vector<Key>{k.key}) << testing::PrintToString(k.bytes);
    EXPECT_FALSE(decoder.Deadline().has_value()) << testing::PrintToString(k.bytes);
  }
}

// Home and End differ by terminal, so each adds its own forms. The linux map must hold ESC Tab as
// a sequence of its own, since ESC before a control byte can otherwise give Esc and then that key.
INSTANTIATE_TEST_SUITE_P(
    Terminals, TerminalKeysTest,
    ::testing::Values(
        TerminalCase{"xterm-256color", Join(kCommonKeys, kXtermStyleKeys,
                                            {{"\x1bOH", kKeyHome},
                                             {"\x1bOF", kKeyEnd},
                                             {"\x1b[H", kKeyHome},
                                             {"\x1b[F", kKeyEnd},
                                             {"\x1bOM", kKeyEnter}})},
        TerminalCase{"tmux-256color", Join(kCommonKeys, kXtermStyleKeys,
                                           {{"\x1b[1~", kKeyHome}, {"\x1b[4~", kKeyEnd}})},
        TerminalCase{"screen-256color", Join(kCommonKeys, kXtermStyleKeys,
                                             {{"\x1b[1~", kKeyHome}, {"\x1b[4~", kKeyEnd}})},
        TerminalCase{"linux", Join(kCommonKeys,
                                   {{"\x1b[[A", FunctionKey(1)},
                                    {"\x1b[[B", FunctionKey(2)},
                                    {"\x1b[[C", FunctionKey(3)},
                                    {"\x1b[[D", FunctionKey(4)},
                                    {"\x1b[[E", FunctionKey(5)},
                                    {"\x1b\t", kKeyShiftTab}},
                                   {{"\x1b[1~", kKeyHome}, {"\x1b[4~", kKeyEnd}})}),
    [](const ::testing::TestParamInfo<TerminalCase>& param) {
      std::string name = param.param.terminal;
      // GoogleTest allows only letters, digits and underscores in this suffix, so xterm-256color
      // becomes xterm_256color.
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace kor
