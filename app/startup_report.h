// The two console lines around the full-screen phase.
#pragma once

#include "sys/exit_codes.h"
#include "sys/overlay_loader.h"

namespace kor {

// Reports the overlay loader on the console; false when the program has to end with
// kExitOverlayFailure.
bool ReportOverlayLoader(const OverlayLoader& loader);

void SayFarewell();

}  // namespace kor
