#include "ui/terminal/mouse_report.h"

#include <charconv>
#include <system_error>

#include "ui/terminal/control_characters.h"

namespace kor {

std::optional<MouseReport> ParseMouseSequence(std::string_view sequence) {
  if (sequence.size() < 4 || !sequence.starts_with("\x1b[")) return std::nullopt;
  const bool sgr = sequence[2] == '<';
  if (sequence.back() != 'M' && !(sgr && sequence.back() == 'm')) return std::nullopt;
  std::string_view params = sequence.substr(sgr ? 3 : 2, sequence.size() - (sgr ? 4 : 3));
  int values[3] = {};
  for (int& value : values) {
    const char* const end = params.data() + params.size();
    const auto [stop, error] = std::from_chars(params.data(), end, value);
    if (error != std::errc{} || stop == params.data()) return std::nullopt;
    params.remove_prefix(static_cast<std::size_t>(stop - params.data()));
    if (&value != &values[2]) {
      if (params.empty() || params[0] != ';') return std::nullopt;
      params.remove_prefix(1);
    }
  }
  if (!params.empty() || values[0] < 0 || values[1] < 1 || values[2] < 1) return std::nullopt;
  // urxvt's button byte keeps X10's 32 more than its value.
  const int code = sgr ? values[0] : values[0] - 32;
  if (code < 0) return std::nullopt;
  return MouseReport{static_cast<unsigned>(code), values[1], values[2],
                     sgr && sequence.back() == 'm'};
}

// A value below 32 is no value.
std::optional<MouseReport> ParseX10MouseValues(std::string_view values) {
  int decoded[3] = {};
  std::size_t i = 0;
  for (int& value : decoded) {
    if (i >= values.size()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(values[i]);
    if (InRange(values[i], 0xC2, 0xDF) && i + 1 < values.size() &&
        InRange(values[i + 1], 0x80, 0xBF)) {
      value = ((lead & 0x1F) << 6 | (static_cast<unsigned char>(values[i + 1]) & 0x3F)) - 32;
      i += 2;
    } else {
      value = lead - 32;
      i += 1;
    }
    if (value < 0) return std::nullopt;
  }
  if (decoded[1] < 1 || decoded[2] < 1) return std::nullopt;
  return MouseReport{static_cast<unsigned>(decoded[0]), decoded[1], decoded[2], false};
}

}  // namespace kor
