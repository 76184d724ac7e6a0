// The whole screen as the terminal shows it at one moment (every cell's character and colours,
// and the cursor), to prove that a screen comes back exactly as it was.
#pragma once

#include <vector>

#include "tests/e2e/harness/emulator.h"
#include "tests/e2e/harness/screen_checks.h"

namespace kor::e2e {

struct ScreenPicture {
  std::vector<TermCell> cells;  // row by row
  TermCursor cursor;
};

ScreenPicture TakePicture(const Emulator& screen);

// Row 2 from column 70 on holds the running clock, which changes every second.
inline constexpr Area kClockArea{70, 2, kTermCols, 2};

// The screen shows the picture again, cursor included, except in the area left out.
ScreenFact PictureIs(const ScreenPicture& picture, Area leftOut = kClockArea);

}  // namespace kor::e2e
