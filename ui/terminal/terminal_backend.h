// The real terminal behind the cell screen: presents the cells through curses and decodes
// the keyboard itself. The only place, with its session and key map, that knows curses.
#pragma once

#include <memory>
#include <string>

#include "ui/screen/backend.h"

namespace kor {

// Null, with one plain line of reason, when there is no usable terminal.
std::unique_ptr<ScreenBackend> CreateTerminalBackend(std::string& whyNot);

}  // namespace kor
