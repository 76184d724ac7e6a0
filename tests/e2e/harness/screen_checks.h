// Checks of what the emulator shows, in the program's own terms: DOS colour numbers (0 black,
// 1 blue, ... 7 light grey, 8..15 their bright forms), attribute bytes and areas of cells.
// A test lists the facts it expects and waits until all hold, so a screen painted over
// several writes is judged only once it is complete.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/harness/emulator.h"

namespace kor::e2e {

// The palette index a terminal uses for a DOS colour (DOS 1 blue is ANSI 4).
int AnsiColour(int dosColour);

// Bright foregrounds may come as their own index (SGR 9x, 38;5;n) or as the dim one with
// bold, as on terminals of eight colours.
bool HasForeground(const TermCell& cell, int dosColour);
bool HasBackground(const TermCell& cell, int dosColour);
// An attribute byte: foreground in the low four bits, background in the next three.
bool HasAttr(const TermCell& cell, int attr);

struct Area {
  int col1;
  int row1;
  int col2;
  int row2;
};

using CellCheck = std::function<bool(const TermCell&)>;

// Something the screen should show: empty when it does, else what it shows instead.
using ScreenFact = std::function<std::string(const Emulator&)>;

// The text (UTF-8) from this column on.
ScreenFact TextAt(int col, int row, std::string text);
// The whole row reads this text, blanks at either end aside.
ScreenFact RowIs(int row, std::string text);
ScreenFact CellsAre(Area area, std::string what, CellCheck check);
ScreenFact CellsInAttr(Area area, int attr);
ScreenFact CellsOnBackground(Area area, int dosColour);
ScreenFact AltScreenIs(bool on);
ScreenFact CursorVisibleIs(bool visible);
// The cursor stands on this cell, shown or hidden.
ScreenFact CursorAt(int col, int row);

// Every fact that does not hold, one line each; empty when all hold.
std::string Problems(const Emulator& screen, const std::vector<ScreenFact>& facts);

// Columns col1..col2 of a row without the blanks at either end.
std::string TrimmedRow(const Emulator& screen, int row, int col1 = 1, int col2 = kTermCols);

}  // namespace kor::e2e
