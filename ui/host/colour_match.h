// A child's colours as the real terminal can show them: the same where it can, the nearest
// it has otherwise. Pure.
#pragma once

#include "ui/host/child_emulator.h"
#include "ui/terminal/real_terminal.h"
#include "ui/terminal/terminal_painter.h"

namespace kor {

// The pen for a cell, in the terminal's colour numbers (setaf and setab).
Pen PenFor(const ChildCell& cell, ColourDepth depth);

}  // namespace kor
