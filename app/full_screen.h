// The part of the run between the start-up report and the farewell line.
#pragma once

namespace kor {

// False when the terminal could not be taken for the full screen.
bool RunFullScreen();

}  // namespace kor
