// The mouse-aware key reader's rule: button events become the mouse's extended keys, at once,
// or with the chord flag on once every button is up again, as the largest set held. The wheel
// gives Up and Down.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/screen/backend.h"
#include "ui/screen/keys.h"

namespace kor {

// The key of a set of buttons (kMouseButtonLeft | ...); 0 for none.
Key MouseButtonsKey(std::uint8_t buttons);

struct MouseKey {
  Key key = 0;
  int col = 0, row = 0;  // where the buttons went down, or the wheel turned
  bool operator==(const MouseKey&) const = default;
};

class MouseButtons {
 public:
  // A press off the screen starts nothing, and a release of buttons no press here started
  // gives nothing.
  std::optional<MouseKey> Take(const MouseEvent& event, bool chord);
  // Forgets the buttons held: their releases may never come (the terminal was handed over).
  void Reset() { *this = MouseButtons{}; }

 private:
  bool waiting_ = false;  // a chord is held
  std::uint8_t largest_ = 0;
  int col_ = 0, row_ = 0;
};

}  // namespace kor
