// Module state of the pick lists shared between its files; not for use outside ui/help.
#pragma once

#include <cstdint>

#include "ui/help/pick_list.h"

namespace kor {

bool PickReady();
void PickSetLastCommand(PickCmd command);

}  // namespace kor
