// What KorTools shows: its console lines and the landmarks of its background screen.
#pragma once

#include <string_view>

#include "tests/e2e/harness/emulator.h"

namespace kor::e2e {

// The console lines as the UTF-8 terminal shows them (code 254 is U+25A0).
inline constexpr std::string_view kLoaderLine =
    "\u25A0 Loading overlay manager -> using disk - EMS driver not installed";
inline constexpr std::string_view kFarewellLine =
    "\u25A0 Normal termination - thanks for using KorTools v1.00";

inline constexpr std::string_view kTitle = "KorTools v1.00";
inline constexpr std::string_view kSubtitle = "Korvan v1.10g1 Utilities Menu";
// Centred on the whole screen: column 41 - length / 2.
inline constexpr int kTitleRow = 11;
inline constexpr int kTitleCol = 34;
inline constexpr int kSubtitleRow = 12;
inline constexpr int kSubtitleCol = 27;

// The title is on the full screen, where the background puts it.
bool BackgroundShown(const Emulator& screen);

// Some row of the screen reads exactly this text, blanks around it aside.
bool ShowsLine(const Emulator& screen, std::string_view text);

}  // namespace kor::e2e
