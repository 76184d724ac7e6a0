// The key reader of the whole program. While it waits for a key it keeps the clock on row 2
// running; once the keyboard has been left alone for the minutes of the settings it blanks the
// screen, with the program's name and the time at a place that moves every ten seconds, until
// a key brings the screen back.
#pragma once

#include <cstdint>

#include "ui/screen/keys.h"

namespace kor {

struct FramedWindow;

// Where the clock runs: row 2 from column 70, as wide as the longest time picture.
constexpr int kClockCol = 70;
constexpr int kClockRow = 2;
constexpr int kClockWidth = 11;

// Forgets the window and resets the random numbers.
void SaverInit();
// The unframed full-screen black window to blank with, not shown; null never blanks.
void SaverUseWindow(FramedWindow* window);

// The clock as milliseconds since midnight, in steps of 10.
std::int32_t MillisecondsOfDay();

// Waits for and returns the next key. A key that wakes the blank screen is not passed on.
Key SaverReadKey();

}  // namespace kor
