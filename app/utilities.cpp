#include "app/utilities.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace kor {
namespace {

// Null pointers and topic 0, for the rows with slot -1. Look at switchSlot before using a row's
// field texts.
constexpr SwitchField kNoField{};

// clang-format off
constexpr Utility kUtilities[] = {
    {kItemKorMailScan, PullDown::Mail, "KorMail  -scan", 1, 11,
     "Scan message base for waiting echomail", "KORMAIL.EXE", " -scan ", 0,
     {"KorMail  -scan : ", "Additional command line switches for KorMail scanner", 3, ""}},
    {kItemKorMailToss, PullDown::Mail, "KorMail  -toss", 2, 11,
     "Toss echomail into message base", "KORMAIL.EXE", " -toss ", 1,
     {"KorMail  -toss : ", "Additional command line switches for KorMail tosser ", 4, ""}},
    {kItemKorNetExport, PullDown::Mail, "KorNet -export", 3, 9,
     "Export netmail from message base", "KORNET.EXE", " -export ", 2,
     {"KorNet -export : ", "Additional command line switches for KorNet export  ", 5, ""}},
    {kItemKorNetImport, PullDown::Mail, "KorNet -import", 4, 9,
     "Import netmail into message base", "KORNET.EXE", " -import ", 3,
     {"KorNet -import : ", "Additional command line switches for KorNet import  ", 6, ""}},
    {kItemKorFile, PullDown::KorUtils, "KorFile", 6, 2,
     "Korvan file base utility", "KORFILE.EXE", " ", 4,
     {"KorFile        : ", "Command line switches for KorFile file base utility ", 7,
      "-pack -sort -update"}},
    {kItemBasePak, PullDown::Mail, "BasePak", 5, 1,
     "Korvan message base compactor", "BASEPAK.EXE", " ", 5,
     {"BasePak        : ", "Command line switches for the message base compactor", 8,
      "-cleanup -linkall"}},
    {kItemRostPack, PullDown::KorUtils, "RostPack", 7, 1,
     "Korvan user base compactor", "ROSTPACK.EXE", " ", 6,
     {"RostPack       : ", "Command line switches for the user base compactor   ", 9, ""}},
    {kItemKorEd, PullDown::KorUtils, "KorEd", 2, 1,
     "Korvan user editor", "KORED.EXE", "", -1, kNoField},
    {kItemPhrasely, PullDown::KorUtils, "Phrasely", 3, 1,
     "Korvan language editor", "PHRASELY.EXE", "", -1, kNoField},
    {kItemKorMenu, PullDown::KorUtils, "KorMenu", 4, 4,
     "Korvan menu editor", "KORMENU.EXE", "", -1, kNoField},
    {kItemNodify, PullDown::KorUtils, "Nodify", 1, 1,
     "Nodify Korvan nodes", "NODIFY.EXE", " -n", -1, kNoField},
    {kItemDirax, PullDown::KorUtils, "Dirax", 5, 1,
     "Korvan file editor", "DIRAX.EXE", "", -1, kNoField},
    {kItemKorLink, PullDown::Mail, "KorLink", 6, 4,
     "Korvan reply linker", "KORLINK.EXE", "", -1, kNoField},
    {kItemLogon, PullDown::KorUtils, "Logon", 8, 3,
     "Local logon to Korvan", "KOR.EXE", " -L", -1, kNoField},
};
// clang-format on

constexpr bool EverySlotOnce() {
  // Counts the rows for each slot from 0 to 6; both a missing slot and a doubled one give false.
  // Rows with -1 match no slot and do not count.
  for (std::size_t slot = 0; slot < kUtilitySwitchCount; ++slot) {
    const auto holders =
        std::count_if(std::begin(kUtilities), std::end(kUtilities),
                      [slot](const Utility& u) { return u.switchSlot == static_cast<int>(slot); });
    if (holders != 1) return false;
  }
  return true;
}
// Without this check a slot that no row holds would keep index 0 in kSlotHolders, and
// SwitchUtility would return the first row for it.
static_assert(EverySlotOnce(), "each switch string belongs to exactly one utility");

// For each switch slot, the index of its utility in the table.
constexpr auto kSlotHolders = [] {
  std::array<std::size_t, kUtilitySwitchCount> holders{};
  for (std::size_t i = 0; i < std::size(kUtilities); ++i) {
    // Rows with -1 are skipped, as the cast would make a huge index of it. A slot of 7 or more
    // would index past the array, which stops the build because this runs at compile time.
    if (kUtilities[i].switchSlot >= 0)
      holders[static_cast<std::size_t>(kUtilities[i].switchSlot)] = i;
  }
  return holders;
}();

}  // namespace

std::span<const Utility> Utilities() {
  return kUtilities;
}

// Returns a pointer into the constant table, valid for the whole run. Key 20, for example, has no
// row and gives null.
const Utility* FindUtility(std::uint32_t itemKey) {
  const auto found = std::find_if(std::begin(kUtilities), std::end(kUtilities),
                                  [itemKey](const Utility& u) { return u.itemKey == itemKey; });
  return found == std::end(kUtilities) ? nullptr : found;
}

// The setup screen uses the same slot number for settings.utilitySwitches, so a row's slot also
// decides which stored string is its own. A slot above 6 makes at() throw std::out_of_range.
const Utility& SwitchUtility(std::size_t slot) {
  return kUtilities[kSlotHolders.at(slot)];
}

}  // namespace kor
