/*
 * Turns a time of day in seconds into text by overwriting the letters of a picture in place.
 * FormatTime splits the seconds, settles the am/pm letter and the 12-hour value, then merges in
 * hours, minutes and seconds. CurrentTimeText gives it the clock's reading.
 */
#include "app/time_picture.h"

#include <optional>

#include "sys/clock.h"

namespace kor {
namespace {

constexpr std::int32_t kSecondsPerDay = 86400;

// ASCII only: the bytes are CP437, whatever the locale says.
bool IsLower(char ch) {
  return ch >= 'a' && ch <= 'z';
}

char Upper(char ch) {
  return IsLower(ch) ? static_cast<char>(ch - 'a' + 'A') : ch;
}

bool IsLetter(char ch, char lower) {
  return ch == lower || ch == Upper(lower);
}

// A lowercase match wins even when an uppercase one stands before it: in "Hh" the result is 1.
// Merge then finds both ends of the mixed run itself.
std::size_t FindRun(const std::string& picture, char lower) {
  const std::size_t at = picture.find(lower);
  return at != std::string::npos ? at : picture.find(Upper(lower));
}

// Fills the first run of the letter with the digits of value, units at the run's right end;
// positions left over get '0' under a lowercase letter and a blank under an uppercase one.
void Merge(std::string& picture, char lower, std::int32_t value) {
  std::size_t units = FindRun(picture, lower);
  if (units == std::string::npos) return;
  while (units + 1 < picture.size() && IsLetter(picture[units + 1], lower)) ++units;
  const std::string digits = std::to_string(value);
  std::size_t left = digits.size();
  // Works from the units leftwards: 9 in "Hh" gives " 9", and 5 in "mm" gives "05". Digits beyond
  // the run's width are dropped from the left.
  for (std::size_t at = units + 1; at-- > 0 && IsLetter(picture[at], lower);) {
    if (left > 0)
      picture[at] = digits[--left];
    else
      picture[at] = IsLower(picture[at]) ? '0' : ' ';
  }
}

char Cased(char ch) {
  return upperAmPm ? Upper(ch) : ch;
}

}  // namespace

std::int32_t TimeOfDaySeconds() {
  const ClockReading now = ClockNow();
  return JoinTime(now.hour, now.minute, now.second);
}

std::int32_t JoinTime(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
  // The last remainder wraps a sum that reaches midnight: 23:59:60 adds up to 86400 and gives 0.
  return ((hours % 24) * 3600 + minutes * 60 + seconds) % kSecondsPerDay;
}

TimeParts SplitTime(std::int32_t time) {
  const std::int32_t hours = time / 3600;
  const std::int32_t rest = time - 3600 * hours;
  return {hours, rest / 60, rest % 60};
}

std::string FormatTime(std::string_view picture, std::int32_t time) {
  std::string out(picture.substr(0, kTimePictureLength));
  TimeParts parts = SplitTime(time);
  std::optional<std::size_t> suffix;
  // The letter is chosen from the 24-hour value, so this comes before the hours are reduced. With
  // "Hh:mm:sste", 81143 splits into 22:32:23 and ends as "10:32:23pm".
  if (const std::size_t amPm = out.find('t'); amPm != std::string::npos) {
    out[amPm] = Cased(amPmLetters[parts.hours < 12 ? 0 : 1]);
    if (const std::size_t e = out.find('e'); e != std::string::npos) suffix = e;
    if (parts.hours == 0)
      parts.hours = 12;
    else if (parts.hours > 12)
      parts.hours -= 12;
  }
  Merge(out, 'h', parts.hours);
  Merge(out, 'm', parts.minutes);
  Merge(out, 's', parts.seconds);
  for (char& ch : out) {
    if (ch == ':') ch = timeSeparator;
  }
  // Written last, because an 'm' put in earlier could be taken by Merge for a minutes position, as
  // in "hhte".
  if (suffix) out[*suffix] = Cased('m');
  return out;
}

std::string CurrentTimeText(std::string_view picture) {
  return FormatTime(picture.substr(0, kTimePictureLength), TimeOfDaySeconds())
      .substr(0, kTimePictureLength);
}

}  // namespace kor
