// The code overlay loader that the start-up line reports. On Linux the operating system
// loads and pages the program's code itself, so the loader always starts, and there is no
// expanded memory to move its buffer to.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kor {

struct OverlayLoader {
  std::function<std::int16_t(std::string_view programFile)> init;
  std::function<std::int16_t()> useExpandedMemory;
};

constexpr std::int16_t kOverlayEmsNotInstalled = -5;

OverlayLoader PlatformOverlayLoader();

}  // namespace kor
