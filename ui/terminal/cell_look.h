// How the screen's DOS attributes look on a terminal: the colours it has chosen between, and
// the pen of each attribute. Pure.
#pragma once

#include "ui/screen/screen.h"
#include "ui/terminal/terminal_painter.h"

namespace kor {

enum class ColourScheme { Sixteen, Eight, None };

// NO_COLOR set and not empty asks for none.
ColourScheme ChooseScheme(int colours, int colourPairs, bool noColour);

struct CellLook {
  Pen pen;
  bool invisible = false;  // black on black where the terminal has no colours: a blank
};

CellLook LookOf(ColourScheme scheme, Attr attr);

// The terminal's colour number of a DOS colour (0 to 15; bright only on sixteen colours).
int TerminalColour(int dosColour);

int Foreground(Attr attr);
int Background(Attr attr);
bool Bright(Attr attr);

}  // namespace kor
