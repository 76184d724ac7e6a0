// The main menu: a bar on row 2 with three pull-downs. Every entry carries its item key,
// which the main loop hands to DispatchItem.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/menu/menu.h"

namespace kor {

std::unique_ptr<MenuTree> BuildMainMenu();

// The action of a chosen entry; returns when it is done. Any other key, the bar's among them,
// does nothing.
void DispatchItem(std::uint32_t key);

}  // namespace kor
