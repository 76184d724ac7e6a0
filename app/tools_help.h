// The application's help routine: the help key in a field of the setup screen opens the help
// file at the field's topic.
#pragma once

#include <cstdint>

namespace kor {

// The form of the entry screens' help slot; only topic is used.
void ShowToolsHelp(std::uint8_t componentCode, const void* item, std::uint16_t topic);

}  // namespace kor
