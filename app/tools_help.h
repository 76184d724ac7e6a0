// The application's help routine: the help key in a field of the setup screen opens the help
// file at the field's topic.
#pragma once

#include <cstdint>

#include "product/help_window.h"

namespace kor {

// Where an installed program keeps the help file, from its own directory (as in
// ../share/kortools); the help viewer tries it after PATH.
extern const char* const kToolsHelpDataDirectory;

// The form of the entry screens' help slot; only topic is used.
void ShowToolsHelp(std::uint8_t componentCode, const void* item, std::uint16_t topic);

}  // namespace kor
