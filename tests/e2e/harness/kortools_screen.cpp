/*
 * Recognises what is on the emulator's screen, either at a fixed place or on whichever row holds
 * the text.
 */
#include "tests/e2e/harness/kortools_screen.h"

#include "tests/e2e/harness/screen_checks.h"

namespace kor::e2e {

bool BackgroundShown(const Emulator& screen) {
  // The end column is inclusive: 14 characters from column 34 end at 34 + 14 - 1 = 47.
  return screen.RowText(kTitleRow, kTitleCol, kTitleCol + static_cast<int>(kTitle.size()) - 1) ==
         kTitle;
}

bool ShowsLine(const Emulator& screen, std::string_view text) {
  for (int row = 1; row <= kTermRows; ++row) {
    if (TrimmedRow(screen, row) == text) return true;
  }
  return false;
}

}  // namespace kor::e2e
