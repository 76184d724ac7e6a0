#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "ui/entry/line_editor.h"
#include "ui/entry/line_internal.h"

namespace kor {
namespace {

constexpr std::string_view kInvalidNumber = "Invalid number. Press any key...";
// Prompt and area together narrower than this only beep.
constexpr std::size_t kMessageWidth = 33;
// The magnitude of the lowest 32-bit number; a positive number may reach one less.
constexpr std::uint64_t kMostNegative = 0x80000000u;

// Blanks first, an optional sign, then decimal digits or '$' and hexadecimal digits; nothing
// else, and within the 32-bit range.
bool ReadNumber(std::string_view text, std::int32_t& number) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return false;
  text.remove_prefix(start);
  const bool negative = text.front() == '-';
  if (negative || text.front() == '+') text.remove_prefix(1);
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::uint64_t magnitude = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, magnitude, base);
  // Text left over is a refusal: "12x" stops at the x. A second sign fails as well, since an
  // unsigned parse takes none.
  if (error != std::errc{} || stop != end) return false;
  // So "-$80000000" passes, while "$80000000" is out of range.
  if (magnitude > (negative ? kMostNegative : kMostNegative - 1)) return false;
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  number = static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
  return true;
}

bool InRange(std::int32_t number, std::int32_t low, std::int32_t high) {
  return low == high || (number >= low && number <= high);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The old value back in the area, whole even when it is wider than the area.
void ShowValue(std::string_view prompt, int row, int col, std::uint8_t fieldLen, Attr textAttr,
               std::int32_t value) {
  LineScreenPos(col, row);
  ScreenWrite(col + static_cast<int>(prompt.size()), row, Padded(std::to_string(value), fieldLen),
              textAttr);
}

void ReportInvalid(std::string_view prompt, int row, int col, std::uint8_t fieldLen,
                   Attr textAttr) {
  // The message has 32 characters, so from 33 cells on it fits over the prompt and area. The next
  // EditLine draws both again.
  const std::size_t width = fieldLen + prompt.size() + 1;
  if (width < kMessageWidth) {
    ConsoleWrite("\a");
    return;
  }
  LineScreenPos(col, row);
  ScreenWrite(col, row, Padded(std::string(kInvalidNumber), width), textAttr);
  LineReadKey();
}

}  // namespace

void EditLongNumber(std::string_view prompt, int row, int col, std::uint8_t fieldLen,
                    Attr promptAttr, Attr textAttr, std::int32_t low, std::int32_t high,
                    bool& escaped, std::int32_t& value) {
  LineOptions& options = LineOptionsInUse();
  const LineOptions saved = options;
  // ReadNumber refuses blanks behind the digits, so they must be gone before it runs.
  options.trimBlanks = true;
  // Together with equal text and control attributes this makes the editor refuse Ctrl-P.
  options.ctrlAsLetters = true;

  std::string numText = std::to_string(value);
  for (;;) {
    EditLine(prompt, row, col, fieldLen, promptAttr, textAttr, /*ctrlAttr=*/textAttr, escaped,
             numText);
    if (escaped) {
      // Quit restores the text its round began with. If 999 was refused and then escaped, the area
      // shows 999 while value is still 5, so value is drawn over it.
      ShowValue(prompt, row, col, fieldLen, textAttr, value);
      break;
    }
    std::int32_t number = 0;
    if (ReadNumber(numText, number) && InRange(number, low, high)) {
      value = number;
      break;
    }
    ReportInvalid(prompt, row, col, fieldLen, textAttr);
  }

  options.trimBlanks = saved.trimBlanks;
  options.ctrlAsLetters = saved.ctrlAsLetters;
}

void EditWordNumber(std::string_view prompt, int row, int col, std::uint8_t fieldLen,
                    Attr promptAttr, Attr textAttr, std::uint16_t low, std::uint16_t high,
                    bool& escaped, std::uint16_t& value) {
  const bool anyNumber = low == high;
  std::int32_t wide = value;
  // Equal limits become 0 to 65535 here, because EditLongNumber would take them as any 32-bit
  // number.
  EditLongNumber(prompt, row, col, fieldLen, promptAttr, textAttr, anyNumber ? 0 : low,
                 anyNumber ? 0xFFFF : high, escaped, wide);
  value = static_cast<std::uint16_t>(wide & 0xFFFF);
}

}  // namespace kor
