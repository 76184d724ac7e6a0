#include "app/time_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "sys/clock.h"

namespace kor {
namespace {

struct PictureCase {
  const char* picture;
  int hours, minutes, seconds;
  const char* expected;
};

// A blank in an expected text is a position that an uppercase letter left empty.
constexpr PictureCase kPictureCases[] = {
    {"Hh:mm:sste", 22, 32, 23, "10:32:23pm"},
    {"Hh:mm:sste", 9, 5, 7, " 9:05:07am"},
    {"Hh:mm:sste", 0, 0, 0, "12:00:00am"},
    {"Hh:mm:sste", 12, 30, 0, "12:30:00pm"},
    {"Hh:mm:sste", 11, 59, 59, "11:59:59am"},
    {"Hh:mm:sste", 13, 0, 0, " 1:00:00pm"},
    {"hh:mm:ss", 9, 5, 7, "09:05:07"},
    {"hh:mm:ss", 22, 32, 23, "22:32:23"},
    {"HH:MM", 9, 5, 0, " 9: 5"},
    {"h:mm", 10, 5, 0, "0:05"},
    {"Hh:mm te", 23, 59, 59, "11:59 pm"},
    {"hh:mm:ss e", 1, 2, 3, "01:02:03 e"},
    {"mm:hh", 1, 2, 3, "02:01"},
    {"hH:mm", 9, 5, 0, "09:05"},
    {"HH:hh", 9, 5, 0, "HH:09"},
    // Only the first run of a letter is filled.
    {"hh:mm hh", 9, 5, 0, "09:05 hh"},
    {"sss SSs", 0, 0, 7, "007 SSs"},
    {"SSs", 0, 0, 7, "  7"},
    // Nothing to fill: back unchanged.
    {"Kor-van B.B. ok?", 9, 5, 7, "Kor-van B.B. ok?"},
    {"", 9, 5, 7, ""},
    // Only a lowercase t gives am/pm, only the first one, and only then is an e the suffix.
    {"T hh e", 13, 0, 0, "T 13 e"},
    {"hh:mm tt", 13, 5, 0, "01:05 pt"},
    {"e hh t E", 0, 30, 0, "m 12 a E"},
    // The picture counts only to 20 characters: the run that starts at the 20th is one letter.
    {"xxxxxxxxxxxxxxxxxxxhh:mm", 9, 5, 0, "xxxxxxxxxxxxxxxxxxx9"},
    {"hh:mm:ss             tte", 15, 0, 0, "15:00:00            "},
};

TEST(TimePictureTest, FormatsEveryWorkedExample) {
  for (const PictureCase& c : kPictureCases) {
    EXPECT_EQ(FormatTime(c.picture, JoinTime(c.hours, c.minutes, c.seconds)), c.expected)
        << "picture \"" << c.picture << "\" at " << c.hours << ':' << c.minutes << ':' << c.seconds;
  }
}

TEST(TimePictureTest, JoinAndSplitWrapAtTheDay) {
  EXPECT_EQ(JoinTime(22, 32, 23), 22 * 3600 + 32 * 60 + 23);
  EXPECT_EQ(JoinTime(25, 0, 0), 3600) << "hours count modulo 24";
  EXPECT_EQ(JoinTime(23, 59, 60), 0) << "the sum counts modulo a day";
  for (const std::int32_t time : {0, 59, 3599, 45296, 86399}) {
    const TimeParts parts = SplitTime(time);
    EXPECT_EQ(JoinTime(parts.hours, parts.minutes, parts.seconds), time);
    EXPECT_LT(parts.minutes, 60);
    EXPECT_LT(parts.seconds, 60);
  }
  const TimeParts last = SplitTime(86399);
  EXPECT_EQ(last.hours, 23);
  EXPECT_EQ(last.minutes, 59);
  EXPECT_EQ(last.seconds, 59);
}

class CurrentTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClockSetSources([this] { return now; }, nullptr, nullptr);
  }
  void TearDown() override { ClockSetSources(nullptr, nullptr, nullptr); }

  ClockReading now{22, 32, 23, 99};
};

TEST_F(CurrentTimeTest, ReadsTheClockWithoutHundredths) {
  EXPECT_EQ(TimeOfDaySeconds(), JoinTime(22, 32, 23));
  EXPECT_EQ(CurrentTimeText("Hh:mm:sste"), "10:32:23pm");
  now = {0, 0, 0, 0};
  EXPECT_EQ(CurrentTimeText("Hh:mm:sste"), "12:00:00am");
}

TEST_F(CurrentTimeTest, CutsPictureAndResultToTwenty) {
  const std::string picture = std::string(19, '-') + "hh:mm:ss";
  EXPECT_EQ(CurrentTimeText(picture), std::string(19, '-') + "2");
}

}  // namespace
}  // namespace kor
