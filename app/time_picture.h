// Time pictures: runs of h, m and s in a short text stand for the digits of a time of day, a
// 't' and an 'e' for its am/pm suffix; everything else is copied as it is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kor {

inline constexpr char timeSeparator = ':';
inline constexpr bool upperAmPm = false;
inline constexpr std::string_view amPmLetters = "ap";  // before noon first

// Pictures and results never use more than this many characters.
constexpr std::size_t kTimePictureLength = 20;

struct TimeParts {
  std::int32_t hours = 0, minutes = 0, seconds = 0;
};

// Seconds since midnight, 0 to 86399.
std::int32_t TimeOfDaySeconds();
std::int32_t JoinTime(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
TimeParts SplitTime(std::int32_t time);
std::string FormatTime(std::string_view picture, std::int32_t time);
std::string CurrentTimeText(std::string_view picture);

}  // namespace kor
