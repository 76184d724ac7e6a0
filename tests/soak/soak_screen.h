// What the soak run sees on the cell screen: which part of the program is waiting for a key,
// and pictures of the screen without the running clock.
#pragma once

#include <vector>

#include "ui/screen/screen.h"

namespace kor::soak {

enum class Place { Menu, Setup, Help, HelpIndex, NodePrompt, About, Error, Blank };
constexpr int kPlaceCount = 8;

const char* PlaceName(Place place);

// Told by the landmarks an operator would see: the saver's black screen, a dialog's title.
Place PlaceOnScreen();

// The whole screen with the clock's cells (row 2 from column 70 on) blanked out, since the
// clock runs wherever the program waits.
using Picture = std::vector<Cell>;
Picture PictureWithoutClock();

// Where the wandering text of the blank screen breaks its bounds; empty when it keeps them.
std::string WanderingTextProblem();

}  // namespace kor::soak
