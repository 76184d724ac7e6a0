/*
 * Prepares an in-memory screen for each input, compares it with an earlier snapshot on one side of
 * a rectangle, and hands out keys. StartScreen comes first, then the caller's snapshot, then the
 * drawing under test.
 */
#include "tests/fuzz/fuzz_screen.h"

#include <cstdint>

#include "sys/clock.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/components/components.h"

namespace kor::fuzz {
namespace {

bool Inside(const Rect& rect, int col, int row) {
  return col >= rect.x1 && col <= rect.x2 && row >= rect.y1 && row <= rect.y2;
}

// Whether every cell on the given side of the rectangle is as in before.
bool SameWhere(const std::vector<Cell>& before, const Rect& rect, bool inside) {
  const std::vector<Cell> now = test::Snapshot();
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      if (Inside(rect, col, row) != inside) continue;
      // Cells lie row by row from index 0: row 2, column 3 is at kScreenCols + 2.
      const auto at = static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
      if (now[at] != before[at]) return false;
    }
  }
  return true;
}

}  // namespace

void StartScreen() {
  // Simulated time: a beep's delay passes at once.
  static std::int64_t nowMs = 0;
  ClockSetSources([] { return ClockReading{12, 0, 0, 0}; }, [] { return nowMs; },
                  [](int milliseconds) { nowMs += milliseconds; });
  // Static because the screen is given its address and uses it after this call; the assignment
  // below clears the previous input's state.
  static test::MemoryBackend backend;
  backend = test::MemoryBackend();
  ScreenInit(&backend);
  ResetComponents();
  test::FillPattern();
}

bool SameOutside(const std::vector<Cell>& before, const Rect& inside) {
  return SameWhere(before, inside, false);
}

bool SameInside(const std::vector<Cell>& before, const Rect& inside) {
  return SameWhere(before, inside, true);
}

Key KeyFeed::Next() {
  if (left_ > 0 && !in_.Empty()) {
    --left_;
    return in_.AnyKey();
  }
  // The eighth Esc is still delivered; asking for a ninth breaks the property.
  Check(++escapes_ <= kEscapes, "Esc ends it");
  return kKeyEsc;
}

}  // namespace kor::fuzz
