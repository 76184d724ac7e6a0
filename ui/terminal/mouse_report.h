// A mouse report as a terminal sends it, in any of its forms (SGR, urxvt, X10), read from
// the bytes of its sequence. Pure.
#pragma once

#include <optional>
#include <string_view>

namespace kor {

struct MouseReport {
  unsigned code = 0;     // buttons, modifiers, motion and wheel bits, as the terminal encodes them
  int col = 0, row = 0;  // on the terminal, from 1
  bool release = false;  // the SGR form's release (final m); the other forms say it in the code
  bool operator==(const MouseReport&) const = default;
};

// ESC [ < code ; col ; row M or m (SGR), ESC [ code ; col ; row M (urxvt). A number too large
// or missing, or a position before the first cell, is no report; nor is any other sequence.
std::optional<MouseReport> ParseMouseSequence(std::string_view sequence);
// X10's three values after ESC [ M: a byte each, or two in the UTF-8 form.
std::optional<MouseReport> ParseX10MouseValues(std::string_view values);

}  // namespace kor
