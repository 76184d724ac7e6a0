#include "tests/e2e/harness/screen_checks.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace kor::e2e {
namespace {

// DOS and ANSI keep red and blue in opposite bits, so the table swaps bits 0 and 2: 1 becomes 4, 3
// becomes 6, while 2, 5 and 7 stay.
constexpr int kDosToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Describe(const TermCell& cell) {
  std::ostringstream out;
  out << "U+" << std::hex << std::uppercase << static_cast<unsigned>(cell.ch) << std::dec << " fg "
      << cell.fg << " bg " << cell.bg << (cell.bold ? " bold" : "") << (cell.blink ? " blink" : "")
      << (cell.reverse ? " reverse" : "");
  return out.str();
}

int CodePoints(const std::string& utf8) {
  return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

}  // namespace

int AnsiColour(int dosColour) {
  // Bit 3 passes through as brightness and higher bits are dropped: 9 gives 4 + 8 = 12.
  return kDosToAnsi[dosColour & 7] + (dosColour & 8);
}

bool HasForeground(const TermCell& cell, int dosColour) {
  if (cell.fg == AnsiColour(dosColour)) return true;
  // Asking for 15 also accepts index 7 with bold. That same cell passes for 7 too, since the test
  // above ignores bold.
  return dosColour >= 8 && cell.bold && cell.fg == AnsiColour(dosColour - 8);
}

bool HasBackground(const TermCell& cell, int dosColour) {
  return cell.bg == AnsiColour(dosColour);
}

bool HasAttr(const TermCell& cell, int attr) {
  // 1Fh asks for foreground 15 on background 1. Bit 7 is masked off, so 9Fh asks for the same.
  return HasForeground(cell, attr & 0x0F) && HasBackground(cell, (attr >> 4) & 0x07);
}

ScreenFact TextAt(int col, int row, std::string text) {
  return [col, row, text = std::move(text)](const Emulator& screen) -> std::string {
    // Length is counted in code points, not bytes, with one column assumed for each: a
    // two-character text at column 6 reads columns 6 to 7.
    const std::string shown = screen.RowText(row, col, col + CodePoints(text) - 1);
    if (shown == text) return {};
    return "row " + std::to_string(row) + " column " + std::to_string(col) + ": " + Quoted(shown) +
           " instead of " + Quoted(text);
  };
}

ScreenFact RowIs(int row, std::string text) {
  return [row, text = std::move(text)](const Emulator& screen) -> std::string {
    const std::string shown = TrimmedRow(screen, row);
    if (shown == text) return {};
    return "row " + std::to_string(row) + ": " + Quoted(shown) + " instead of " + Quoted(text);
  };
}

ScreenFact CellsAre(Area area, std::string what, CellCheck check) {
  return [area, what = std::move(what),
          check = std::move(check)](const Emulator& screen) -> std::string {
    // Both corners belong to the area. The first failing cell ends the search, and an area whose
    // end lies before its start passes.
    for (int row = area.row1; row <= area.row2; ++row) {
      for (int col = area.col1; col <= area.col2; ++col) {
        const TermCell cell = screen.CellAt(col, row);
        if (check(cell)) continue;
        return "column " + std::to_string(col) + " row " + std::to_string(row) + " (" +
               Describe(cell) + ") is not " + what;
      }
    }
    return {};
  };
}

ScreenFact CellsInAttr(Area area, int attr) {
  std::ostringstream what;
  what << "in attribute " << std::hex << std::uppercase << attr << "h";
  return CellsAre(area, what.str(), [attr](const TermCell& cell) { return HasAttr(cell, attr); });
}

ScreenFact CellsOnBackground(Area area, int dosColour) {
  return CellsAre(area, "on DOS background " + std::to_string(dosColour),
                  [dosColour](const TermCell& cell) { return HasBackground(cell, dosColour); });
}

ScreenFact AltScreenIs(bool on) {
  return [on](const Emulator& screen) -> std::string {
    if (screen.AltScreen() == on) return {};
    return on ? "the normal screen is in use" : "the alternate screen is in use";
  };
}

ScreenFact CursorVisibleIs(bool visible) {
  return [visible](const Emulator& screen) -> std::string {
    if (screen.Cursor().visible == visible) return {};
    return visible ? "the cursor is hidden" : "the cursor is visible";
  };
}

ScreenFact CursorAt(int col, int row) {
  return [col, row](const Emulator& screen) -> std::string {
    const TermCursor cursor = screen.Cursor();
    if (cursor.col == col && cursor.row == row) return {};
    return "the cursor is at column " + std::to_string(cursor.col) + " row " +
           std::to_string(cursor.row) + ", not " + std::to_string(col) + ", " + std::to_string(row);
  };
}

std::string Problems(const Emulator& screen, const std::vector<ScreenFact>& facts) {
  std::string found;
  for (const ScreenFact& fact : facts) {
    if (std::string problem = fact(screen); !problem.empty()) found += problem + "\n";
  }
  return found;
}

std::string TrimmedRow(const Emulator& screen, int row, int col1, int col2) {
  const std::string text = screen.RowText(row, col1, col2);
  const auto first = text.find_first_not_of(' ');
  // A blank row has to leave here, because substr would throw with npos as its start.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace kor::e2e
