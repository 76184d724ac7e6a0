// Pictures and conversions of the entry fields, the number reader, and the time pictures:
// any pictures, values and settings of the picture module.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/time_picture.h"
#include "tests/fuzz/fuzz_input.h"
#include "ui/entry/picture.h"

namespace kor::fuzz {
namespace {

std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

// PictureAccepts writes the converted character back through its second argument when the last one
// is true. Its verdict is dropped, so CheckMerge expects a refused character to be merged as
// whatever the call left in it.
std::uint8_t ConvertedFor(char pictureChar, char ch) {
  std::uint8_t converted = Byte(ch);
  PictureAccepts(Byte(pictureChar), converted, true);
  return converted;
}

// Codes from 1 to kEntryUserSetCount index a table that starts at 0, so code 1 reads element 0.
// Code 0 and the codes above the range stand for themselves.
std::uint8_t LiteralShownAs(char literal) {
  const std::uint8_t code = Byte(literal);
  return code >= 1 && code <= kEntryUserSetCount ? EntryLiteralSubstitutes()[code - 1u] : code;
}

// The sets, case modes and substitutes belong to the picture module and outlast one input.
// EntryPicturesInit runs first so that a set not replaced here does not carry over from an earlier
// input.
void RandomiseModule(FuzzInput& in) {
  EntryPicturesInit();
  for (std::size_t set = 0; set < kEntryUserSetCount; ++set) {
    if (in.Byte() & 1) EntryUserSets()[set] = EntryMakeSet(in.Text(16));
    EntryUserCase()[set] = static_cast<std::uint8_t>(in.Byte() % 3);
    EntryLiteralSubstitutes()[set] = in.Byte();
  }
}

// Merging fills the editable positions in order with the converted value, blanks behind it,
// and shows the literals; stripping a merged text gives the filled positions back.
void CheckMerge(std::string_view picture, std::string_view value, std::uint16_t options) {
  const std::string merged = PictureMerge(picture, value, options);
  Check(merged.size() == picture.size(), "a merged text is as long as its picture");
  const bool fromRight = (options & FoRightJustify) != 0;
  std::string filled;
  std::size_t taken = 0;
  // The walk starts at the side the value is aligned to, and taken counts value characters from
  // that same side. With three editable positions and the value 12, right justification expects 2
  // in the last one, 1 in the middle and a blank in the first, before conversion.
  for (std::size_t step = 0; step < picture.size(); ++step) {
    const std::size_t i = fromRight ? picture.size() - 1 - step : step;
    if (!PictureIsEditable(Byte(picture[i]))) {
      Check(Byte(merged[i]) == LiteralShownAs(picture[i]), "a literal stays in its place");
      continue;
    }
    std::uint8_t expected = ' ';
    if (taken < value.size()) {
      expected = ConvertedFor(picture[i], value[fromRight ? value.size() - 1 - taken : taken]);
      ++taken;
    }
    Check(Byte(merged[i]) == expected, "an editable position takes the next converted character");
    filled += merged[i];
  }
  if (fromRight) std::reverse(filled.begin(), filled.end());
  // Nothing is claimed about the stripped text of a picture holding a point, dollar sign or comma.
  if (picture.find_first_of(".$,") == std::string_view::npos) {
    Check(PictureStrip(picture, merged) == filled, "stripping gives the editable positions");
  }
}

void CheckFirstIllegal(std::string_view picture, std::string_view text) {
  const std::size_t found = PictureFirstIllegal(picture, text);
  const std::size_t n = std::min(picture.size(), text.size());
  Check(found <= n, "the illegal position lies in the text");
  // found counts from 1, and 0 means nothing was refused. With 3, the first two positions must be
  // legal and the third not, and the rest is not looked at; with 0, all n positions must be legal.
  for (std::size_t i = 0; i < (found == 0 ? n : found); ++i) {
    std::uint8_t ch = Byte(text[i]);
    const bool editable = PictureIsEditable(Byte(picture[i]));
    const bool legal = !editable || PictureAccepts(Byte(picture[i]), ch, false);
    Check(legal == (i + 1 != found), "the first position refused is the one reported");
  }
}

void CheckReadLong(FuzzInput& in, std::string_view text) {
  if (const auto value = EntryReadLong(text)) {
    Check(EntryReadLong(std::to_string(*value)) == value, "a number read reads back");
  }
  Check(EntryReadLong("  " + std::string(text)) == EntryReadLong(text),
        "leading blanks are skipped");
  const auto number = static_cast<std::int32_t>(in.Word() | (std::uint32_t{in.Word()} << 16));
  Check(EntryReadLong(std::to_string(number)) == number, "every 32-bit number reads");
  // Widened before the minus is applied, since the magnitude of -2147483648 does not fit in 32
  // signed bits. The text puts the sign before the dollar, so -255 is written -$FF.
  const auto magnitude = number < 0 ? -static_cast<std::int64_t>(number) : std::int64_t{number};
  char hex[24];
  std::snprintf(hex, sizeof hex, "%s$%llX", number < 0 ? "-" : "",
                static_cast<unsigned long long>(magnitude));
  Check(EntryReadLong(hex) == number, "every 32-bit number reads in hexadecimal");
  // Each sign is pushed past its own end of the range: 0 becomes 2147483648, one above the largest
  // value, and -1 becomes -2147483650. The sum is made in 64 bits, where it cannot overflow.
  const std::int64_t outside =
      number < 0 ? std::int64_t{number} - 2147483649LL : std::int64_t{number} + 2147483648LL;
  Check(!EntryReadLong(std::to_string(outside)), "a number outside 32 bits is refused");
}

// Pictures whose editable characters keep digits and '-' and whose literals are not number
// punctuation give a number back as it was loaded.
bool KeepsNumbers(std::string_view picture) {
  return std::all_of(picture.begin(), picture.end(), [](char p) {
    return PictureIsEditable(Byte(p)) ? std::string_view("X9#!L").find(p) != std::string_view::npos
                                      : std::string_view(".$,").find(p) == std::string_view::npos;
  });
}

void CheckLongField(FuzzInput& in, const std::string& picture, std::uint16_t options) {
  std::int32_t variable = static_cast<std::int32_t>(in.Word() | (std::uint32_t{in.Word()} << 16));
  const std::int32_t loaded = variable;
  EntryField field;
  field.picture = picture;
  field.options = options;
  field.variable = &variable;
  field.minValue = static_cast<std::int16_t>(in.Word());
  field.maxValue = static_cast<std::int16_t>(in.Word());
  EntryLongConvert(field, false);
  Check(field.text.size() == picture.size(), "a loaded number fills its picture");
  const auto editable = static_cast<std::size_t>(std::count_if(
      picture.begin(), picture.end(), [](char p) { return PictureIsEditable(Byte(p)); }));
  EntryLongConvert(field, true);
  // The minus sign needs a position too, so -12 fits only where three or more are editable. A
  // longer number may come back changed, and nothing is checked for it.
  if (KeepsNumbers(picture) && std::to_string(loaded).size() <= editable) {
    Check(variable == loaded, "a number that fits its picture is stored back unchanged");
  }
  // The second half replaces the loaded text with input laid out by the picture, so validation
  // also meets texts that are not numbers.
  field.text = PictureMerge(picture, in.Text(), options);
  std::uint8_t code = 0;
  std::string message;
  const bool valid = EntryLongValidate(field, code, message);
  EntryLongConvert(field, true);
  if (valid) {
    Check(variable >= field.minValue && variable <= field.maxValue,
          "a valid number is stored inside its range");
  } else {
    Check((code == 4 || code == 5) && !message.empty(), "a refusal has its code and message");
  }
}

void CheckStringField(FuzzInput& in, const std::string& picture, std::uint16_t options) {
  std::string variable = in.Text();
  const std::string original = variable;
  EntryField field;
  field.picture = picture;
  field.options = options;
  field.variable =
      EntryStringVar{[&] { return variable; }, [&](std::string_view value) { variable = value; }};
  // Loading can shorten the variable itself through the setter, hence the copy in original. A
  // variable no longer than the picture must come through unchanged, as substr then returns all of
  // it.
  EntryStringConvert(field, false);
  Check(variable == original.substr(0, picture.size()), "a long variable is cut to its picture");
  Check(field.text.size() == picture.size(), "a loaded text fills its picture");
  EntryStringConvert(field, true);
  Check(variable == field.text, "storing copies the edit text");
}

void CheckTimePicture(FuzzInput& in, std::string_view picture) {
  const auto hours = static_cast<std::int32_t>(in.Below(24));
  const auto minutes = static_cast<std::int32_t>(in.Below(60));
  const auto seconds = static_cast<std::int32_t>(in.Below(60));
  const std::int32_t time = JoinTime(hours, minutes, seconds);
  const TimeParts parts = SplitTime(time);
  Check(parts.hours == hours && parts.minutes == minutes && parts.seconds == seconds,
        "a time splits into the parts it was joined from");
  const std::string cut(picture.substr(0, kTimePictureLength));
  const std::string shown = FormatTime(picture, time);
  Check(shown.size() == cut.size(), "a formatted time is as long as its picture (at most 20)");
  for (std::size_t i = 0; i < cut.size(); ++i) {
    if (shown[i] == cut[i]) continue;
    Check(std::string_view("hHmMsSte").find(cut[i]) != std::string_view::npos &&
              std::string_view("0123456789 apm").find(shown[i]) != std::string_view::npos,
          "only the time's letters change, into digits, blanks and the am/pm letters");
  }
  // Hours 0 to 11 count as am and 12 to 23 as pm, so midnight shows 'a' and noon 'p'.
  if (const std::size_t t = cut.find('t'); t != std::string::npos) {
    Check(shown[t] == (hours < 12 ? 'a' : 'p'), "the first 't' shows am or pm");
  }
  char expected[16];
  std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", hours, minutes, seconds);
  Check(FormatTime("hh:mm:ss", time) == expected, "hh:mm:ss shows the time with zeros");
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kor;
  fuzz::FuzzInput in(data, size);
  // The module's settings come first because the picture checks below depend on them. All checks
  // draw from the same input in turn, so changing their order changes what a stored input tests.
  fuzz::RandomiseModule(in);
  const auto options = static_cast<std::uint16_t>(in.Word() & (FoRightJustify | FoTrim));
  const std::string picture = in.Text(80);
  const std::string value = in.Text(100);
  fuzz::CheckMerge(picture, value, options);
  fuzz::CheckFirstIllegal(picture, value);
  // Called for its own sake: the value has not been merged, so its length and literals need not
  // match the picture.
  PictureStrip(picture, value);
  fuzz::CheckReadLong(in, value);
  fuzz::CheckLongField(in, picture, options);
  fuzz::CheckStringField(in, picture, options);
  fuzz::CheckTimePicture(in, in.Text(30));
  return 0;
}
