// The notice a terminal too small for the screen shows instead of it: the size needed, the
// size now and the way out, broken between words at the terminal's width.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kor {

// `leave` names the key that quits ("Esc", "Ctrl-\").
std::string TooSmallNoticeText(int cols, int rows, std::string_view leave);

// The text's lines at most `width` columns wide (ASCII). A paragraph ends at '\n'; a line
// breaks only at a blank, and a no-break space (A0h) keeps two words together, shown as a
// blank. Only a word longer than the whole width is cut.
std::vector<std::string> BreakIntoLines(std::string_view text, int width);

}  // namespace kor
