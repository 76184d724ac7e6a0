// The screen for fuzz targets that drive a component: a memory backend with a pattern on every
// cell, every component at its start values, and keys taken from the input.
#pragma once

#include <cstddef>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "ui/screen/keys.h"
#include "ui/screen/screen.h"

namespace kor::fuzz {

// The screen on a memory backend, every component reset, every cell a distinct pattern; the
// clock simulated, so delays take no time.
void StartScreen();

// Whether every cell outside the rectangle is as in before.
bool SameOutside(const std::vector<Cell>& before, const Rect& inside);
// Whether every cell inside the rectangle is as in before.
bool SameInside(const std::vector<Cell>& before, const Rect& inside);

// Keys from the input until it ends, then Esc; a component that still reads after
// kEscapes of those Escs does not end with Esc.
class KeyFeed {
 public:
  static constexpr int kEscapes = 8;

  KeyFeed(FuzzInput& in, std::size_t maxKeys) : in_(in), left_(maxKeys) {}
  Key Next();

 private:
  FuzzInput& in_;
  std::size_t left_;
  int escapes_ = 0;
};

}  // namespace kor::fuzz
