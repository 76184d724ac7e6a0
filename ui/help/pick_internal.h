// Module state of the pick lists shared between its files; not for use outside ui/help.
#pragma once

#include <cstdint>

namespace kor {

bool PickReady();
void PickSetLastCommand(std::uint8_t command);

}  // namespace kor
