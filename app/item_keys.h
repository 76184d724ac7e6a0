// The key every main-menu entry carries: the main loop hands a chosen entry's key to
// DispatchItem, and the launcher and the utilities' table look items up by it.
#pragma once

#include <cstdint>

namespace kor {

// The bar's own entries; choosing one only opens its pull-down.
constexpr std::uint32_t kBarFile = 50;
constexpr std::uint32_t kBarKorUtils = 51;
constexpr std::uint32_t kBarMail = 52;

// The program's own items.
constexpr std::uint32_t kItemAbout = 20;
constexpr std::uint32_t kItemExit = 27;
constexpr std::uint32_t kItemShell = 28;
constexpr std::uint32_t kItemSetup = 33;

// The utilities.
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

}  // namespace kor
