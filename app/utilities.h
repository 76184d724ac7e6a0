// The board's utilities, one row each: what the main menu shows for it, how the launcher starts
// it, and, for those whose switches the settings keep, their setup field and default switches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kor {

// Item keys of the utilities; the other items are in main_menu.h.
constexpr std::uint32_t kItemKorMailScan = 13;
constexpr std::uint32_t kItemKorMailToss = 14;
constexpr std::uint32_t kItemKorNetExport = 15;
constexpr std::uint32_t kItemKorNetImport = 16;
constexpr std::uint32_t kItemKorFile = 17;
constexpr std::uint32_t kItemBasePak = 18;
constexpr std::uint32_t kItemRostPack = 19;
constexpr std::uint32_t kItemKorEd = 21;
constexpr std::uint32_t kItemPhrasely = 22;
constexpr std::uint32_t kItemKorMenu = 23;
constexpr std::uint32_t kItemNodify = 24;  // the node number asked for is appended
constexpr std::uint32_t kItemDirax = 25;
constexpr std::uint32_t kItemKorLink = 29;
constexpr std::uint32_t kItemLogon = 30;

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
