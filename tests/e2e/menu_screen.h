// What the main menu looks like on the terminal: the bar on row 2, the three pull-downs as
// pictures of their rectangles, the help line on row 25, and the background that must come back
// when a pull-down closes.
#pragma once

#include <string>
#include <vector>

#include "tests/e2e/harness/screen_checks.h"

namespace kor::e2e {

struct MenuItem {
  const char* label;
  int hotPos;  // from 1, in the label
  const char* help;
};

struct PullDown {
  const char* name;
  const char* barLabel;
  int barCol;
  char32_t barHotLetter;
  const char* barHelp;
  Area area;                         // frame included
  std::vector<std::string> picture;  // one line per row of the area, as UTF-8
  std::vector<MenuItem> items;       // on the rows below the top frame line, in order
};

// " File ", " KorUtils ", " Mail ", in bar order.
const std::vector<PullDown>& PullDowns();
const PullDown& FilePullDown();
const PullDown& KorUtilsPullDown();
const PullDown& MailPullDown();
int BarIndex(const PullDown& pullDown);

// From column 70 on, row 2 belongs to the clock.
constexpr int kBarEnd = 69;
constexpr int kHelpRow = 25;

// All facts as one: the problems of those that do not hold.
ScreenFact AllOf(std::vector<ScreenFact> facts);

// The bar with this pull-down's entry highlighted and the others showing their hot letters.
ScreenFact BarShows(const PullDown& current);
// The pull-down drawn exactly, item `current` (from 0) highlighted across the inner width.
ScreenFact PullDownShows(const PullDown& pullDown, int current);
// Row 25 holds this text padded to the screen width, white on black.
ScreenFact HelpLineIs(const std::string& text);
// The bar, the open pull-down and the help line of its highlighted item.
ScreenFact MenuShows(const PullDown& pullDown, int current);
// The text of the pull-down and the help line, whatever colours the terminal has.
ScreenFact MenuTextShows(const PullDown& pullDown, int current);
// The bar with no pull-down open and the help line of its highlighted entry.
ScreenFact BarOnlyShows(const PullDown& current);
// The background as painted at start in every cell of the area outside `covered`: the double
// line on row 3, blanks on blue below it.
ScreenFact BackgroundIn(Area area, Area covered = {0, 0, -1, -1});

}  // namespace kor::e2e
