// What the terminal's mouse reports mean for the buttons: which are down after each report,
// and where on the screen it happened, the screen lying at an origin of a larger terminal.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/screen/backend.h"
#include "ui/terminal/key_decoder.h"

namespace kor {

class MouseTracker {
 public:
  // originCol and originRow: the terminal cells left of and above the screen. Nullopt for
  // motion, buttons the screen has no key for, and a release of no button held.
  std::optional<MouseEvent> Event(const MouseReport& report, int originCol, int originRow);
  // No button is down: their releases may never come (the terminal was handed over).
  void Reset() {
    held_ = 0;
    fresh_ = true;
  }

 private:
  std::uint8_t held_ = 0;
  bool fresh_ = false;
};

}  // namespace kor
