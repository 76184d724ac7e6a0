// Mouse reports with the mouse on: the decoder reads every form whole, in order with the keys,
// and the tracker turns them into button events on the screen.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/case_name.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/key_map.h"
#include "ui/terminal/mouse_tracker.h"

namespace kor {
namespace {

std::vector<DecodedInput> Decode(const std::vector<std::string>& pieces) {
  KeyDecoder decoder(BuildKeyMap([](const char*) { return std::string(); }), true);
  decoder.DecodeMouse(true);
  std::int64_t now = 0;
  for (const std::string& piece : pieces) decoder.Feed(piece, now += 10);
  decoder.Expire(now + 1000);
  std::vector<DecodedInput> inputs;
  while (const auto input = decoder.TakeInput()) inputs.push_back(*input);
  return inputs;
}

MouseReport Report(unsigned code, int col, int row, bool release = false) {
  return {code, col, row, release};
}

struct ReportCase {
  const char* name;
  std::vector<std::string> pieces;
  std::vector<DecodedInput> inputs;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(MouseReportTest, DecodesTheReports) {
  EXPECT_EQ(Decode(GetParam().pieces), GetParam().inputs);
}

const std::string kHuge = "99999999999999999999";

INSTANTIATE_TEST_SUITE_P(
    Forms, MouseReportTest,
    ::testing::Values(
        ReportCase{"SgrPressAndRelease",
                   {"\x1b[<0;12;2M\x1b[<0;12;2m"},
                   {Report(0, 12, 2), Report(0, 12, 2, true)}},
        ReportCase{"SgrRightWithModifiersAndWheel",
                   {"\x1b[<18;80;25M\x1b[<65;1;1M"},
                   {Report(18, 80, 25), Report(65, 1, 1)}},
        ReportCase{"SgrAmongKeys",
                   {"a\x1b[<0;3;4Mb\x1b[A"},
                   {Key{'a'}, Report(0, 3, 4), Key{'b'}, kKeyUp}},
        ReportCase{"SgrSplitAnywhere",
                   {"\x1b", "[<", "2;1", "00;", "200", "m"},
                   {Report(2, 100, 200, true)}},
        ReportCase{"SgrBeyondAnyScreen", {"\x1b[<0;1000;999M"}, {Report(0, 1000, 999)}},
        ReportCase{"Urxvt", {"\x1b[32;12;2M\x1b[35;12;2M"}, {Report(0, 12, 2), Report(3, 12, 2)}},
        ReportCase{"X10", {"\x1b[M ,\"\x1b[M#,\""}, {Report(0, 12, 2), Report(3, 12, 2)}},
        ReportCase{"X10InUtf8", {"\x1b[M \xc2\x80\xc2\x85"}, {Report(0, 96, 101)}},
        ReportCase{"X10SplitOverReads", {"\x1b[", "M ", ",", "\"x"}, {Report(0, 12, 2), Key{'x'}}},
        // Nothing a report cannot be: the bytes are dropped whole and no key comes of them.
        ReportCase{
            "HugeNumbers", {"\x1b[<" + kHuge + ";1;1M\x1b[<0;" + kHuge + ";1Mx"}, {Key{'x'}}},
        ReportCase{"PositionZero", {"\x1b[<0;0;5M\x1b[<0;5;0mx"}, {Key{'x'}}},
        ReportCase{"TooFewOrTooManyNumbers",
                   {"\x1b[<0;5M\x1b[<0;5;5;5M\x1b[<;5;5M\x1b[<0;5;5;Mx"},
                   {Key{'x'}}},
        ReportCase{"UrxvtWithoutItsOffset", {"\x1b[3;5;5Mx"}, {Key{'x'}}},
        ReportCase{"X10BelowItsOffset", {"\x1b[M\x01\x02\x03x"}, {Key{'x'}}},
        ReportCase{"CutByAPause", {"\x1b[<0;12"}, {}},
        ReportCase{"CutByAKey", {"\x1b[<0;12\rx"}, {kKeyEnter, Key{'x'}}},
        ReportCase{"Overlong", {"\x1b[<0;1;" + std::string(40, '1') + "Mx"}, {Key{'x'}}}),
    test::CaseName());

TEST(MouseReportOffTest, ReportsAreDroppedWholeWithTheMouseOff) {
  KeyDecoder decoder(BuildKeyMap([](const char*) { return std::string(); }), true);
  decoder.Feed("\x1b[<0;12;2Mx\x1b[32;1;1My\x1b[M  !z", 0);
  std::vector<DecodedInput> inputs;
  while (const auto input = decoder.TakeInput()) inputs.push_back(*input);
  EXPECT_EQ(inputs, (std::vector<DecodedInput>{Key{'x'}, Key{'y'}, Key{'z'}}));
}

struct TrackCase {
  const char* name;
  std::vector<MouseReport> reports;
  std::vector<MouseEvent> events;  // of the reports that make one
  int originCol = 0;
  int originRow = 0;
};

void PrintTo(const TrackCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseTrackerTest : public ::testing::TestWithParam<TrackCase> {};

TEST_P(MouseTrackerTest, GivesTheButtonEvents) {
  const TrackCase& c = GetParam();
  MouseTracker tracker;
  std::vector<MouseEvent> events;
  for (const MouseReport& report : c.reports) {
    if (const auto event = tracker.Event(report, c.originCol, c.originRow))
      events.push_back(*event);
  }
  EXPECT_EQ(events, c.events);
}

MouseEvent Down(std::uint8_t held, int col, int row) {
  return {held, true, 0, col, row};
}
MouseEvent Up(std::uint8_t held, int col, int row) {
  return {held, false, 0, col, row};
}

constexpr std::uint8_t kL = kMouseButtonLeft, kR = kMouseButtonRight, kM = kMouseButtonMiddle;

INSTANTIATE_TEST_SUITE_P(
    Reports, MouseTrackerTest,
    ::testing::Values(
        TrackCase{
            "SgrClick", {Report(0, 5, 6), Report(0, 5, 6, true)}, {Down(kL, 5, 6), Up(0, 5, 6)}},
        TrackCase{"SgrChordReleasedOneByOne",
                  {Report(0, 5, 6), Report(2, 5, 6), Report(1, 5, 6), Report(2, 5, 6, true),
                   Report(0, 5, 6, true), Report(1, 5, 6, true)},
                  {Down(kL, 5, 6), Down(kL | kR, 5, 6), Down(kL | kR | kM, 5, 6), Up(kL | kM, 5, 6),
                   Up(kM, 5, 6), Up(0, 5, 6)}},
        TrackCase{"X10ReleaseLetsGoOfAll",
                  {Report(0, 5, 6), Report(2, 5, 6), Report(3, 7, 8)},
                  {Down(kL, 5, 6), Down(kL | kR, 5, 6), Up(0, 7, 8)}},
        TrackCase{"ModifiersDoNotMatter", {Report(4 | 8 | 16, 1, 1)}, {Down(kL, 1, 1)}},
        TrackCase{"Wheel",
                  {Report(64, 3, 3), Report(65, 3, 3), Report(66, 3, 3), Report(64, 3, 3, true)},
                  {MouseEvent{0, false, -1, 3, 3}, MouseEvent{0, false, 1, 3, 3}}},
        TrackCase{"MotionAndExtraButtonsAreNothing",
                  {Report(32, 5, 5), Report(35, 5, 5), Report(128, 5, 5), Report(300, 5, 5)},
                  {}},
        TrackCase{"AReleaseOfNothingHeldIsNothing",
                  {Report(0, 5, 5, true), Report(3, 5, 5), Report(0, 5, 5), Report(2, 5, 5, true)},
                  {Down(kL, 5, 5)}},
        TrackCase{
            "OffTheScreenHasNoPlace",
            {Report(0, 81, 5), Report(0, 81, 5, true), Report(0, 5, 26), Report(0, 5, 26, true)},
            {Down(kL, 0, 0), Up(0, 0, 0), Down(kL, 0, 0), Up(0, 0, 0)}},
        TrackCase{"ALargerTerminalsOrigin",
                  {Report(0, 11, 4), Report(0, 90, 28, true), Report(0, 10, 4),
                   Report(0, 91, 28, true), Report(0, 1000000, 2000000)},
                  {Down(kL, 1, 1), Up(0, 80, 25), Down(kL, 0, 0), Up(0, 0, 0), Down(kL, 0, 0)},
                  10,
                  3}),
    test::CaseName());

}  // namespace
}  // namespace kor

namespace kor {
namespace {

TEST(MouseTrackerResetTest, AfterAResetNothingIsHeldAndTheFirstEventSaysSo) {
  MouseTracker tracker;
  ASSERT_TRUE(tracker.Event({0, 5, 6, false}, 0, 0));
  tracker.Reset();
  EXPECT_FALSE(tracker.Event({0, 5, 6, true}, 0, 0)) << "the left button is no longer held";
  const auto first = tracker.Event({2, 7, 8, false}, 0, 0);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->fresh);
  EXPECT_EQ(first->held, kMouseButtonRight);
  const auto second = tracker.Event({2, 7, 8, true}, 0, 0);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->fresh);
}

}  // namespace
}  // namespace kor
