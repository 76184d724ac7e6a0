/*
 * Fills both loader callbacks with fixed answers that touch no state.
 */
#include "sys/overlay_loader.h"

namespace kor {

OverlayLoader PlatformOverlayLoader() {
  return {[](std::string_view) -> std::int16_t { return 0; },
          []() -> std::int16_t { return kOverlayEmsNotInstalled; }};
}

}  // namespace kor
