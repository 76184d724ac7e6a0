// The board's utilities, one row each: what the main menu shows for it, how the launcher starts
// it, and, for those whose switches the settings keep, their setup field and default switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/item_keys.h"

namespace kor {

// The utilities whose switch strings the settings keep, one slot each.
constexpr std::size_t kUtilitySwitchCount = 7;

enum class PullDown : std::uint8_t { KorUtils, Mail };

// The setup field of a utility whose switches the settings keep.
struct SwitchField {
  const char* prompt;
  const char* promptLine;  // shown on row 25 while the field is edited
  std::uint16_t helpTopic;
  const char* defaults;  // the switches of the default settings
};

struct Utility {
  std::uint32_t itemKey;
  PullDown pullDown;
  const char* label;
  std::uint8_t displayPos;
  std::uint8_t hotPos;
  const char* help;       // the menu's help line
  const char* program;    // started from the current directory
  const char* arguments;  // the fixed tail before the switches
  int switchSlot;         // the settings' switch string appended; -1 for none
  SwitchField field;      // only with a switch slot
};

std::span<const Utility> Utilities();
// Null for a key that is no utility's.
const Utility* FindUtility(std::uint32_t itemKey);
// The utility whose switches slot holds, 0 to kUtilitySwitchCount - 1.
const Utility& SwitchUtility(std::size_t slot);

}  // namespace kor
