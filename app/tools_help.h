// The application's help routine: the help key in a field of the setup screen opens the help
// file at the field's topic.
#pragma once

#include <cstdint>

namespace kor {

// Where the help window opens. Its width is the help file's, so the file decides how far right
// it reaches; the help compiler refuses a width that would not fit the screen.
inline constexpr int kToolsHelpLeft = 10;
inline constexpr int kToolsHelpTop = 7;
inline constexpr int kToolsHelpBottom = 21;
inline constexpr int kToolsHelpIndexColumns = 1;

// Where an installed program keeps the help file, from its own directory (as in
// ../share/kortools); the help viewer tries it after PATH.
extern const char* const kToolsHelpDataDirectory;

// The form of the entry screens' help slot; only topic is used.
void ShowToolsHelp(std::uint8_t componentCode, const void* item, std::uint16_t topic);

}  // namespace kor
