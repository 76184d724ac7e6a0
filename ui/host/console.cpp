#include "ui/host/console.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/host/child_painter.h"
#include "ui/screen/cp437.h"
#include "ui/screen/screen.h"
#include "ui/terminal/real_terminal.h"

namespace kor {
namespace {

constexpr std::string_view kNothingRan =
    "No utility or shell has run yet: there is no console to show. Press a key.";
constexpr std::string_view kNotKept =
    "The last run's output went to the terminal directly: not kept. Press a key.";

// How often the view looks at the terminal's size while no key comes.
constexpr int kSizeLookMs = 250;

struct ConsoleModule {
  ConsoleKept kept = ConsoleKept::Nothing;
  Scrollback lines;
};
ConsoleModule consoleModule;

std::vector<ChildCell> CellsOf(std::string_view text) {
  std::vector<ChildCell> cells;
  for (const char ch : text) {
    ChildCell cell;
    cell.chars = {static_cast<char32_t>(ch)};
    cells.push_back(cell);
  }
  return cells;
}

std::size_t Bottom(std::size_t lines, int rows) {
  const auto page = static_cast<std::size_t>(std::max(rows, 1));
  return lines > page ? lines - page : 0;
}

}  // namespace

ConsolePage::ConsolePage(const Scrollback& lines, std::size_t top, int rows, int cols)
    : rows_(std::max(rows, 1)), cols_(std::max(cols, 1)) {
  for (int row = 0; row < rows_; ++row) {
    const std::vector<ChildCell> line = lines.Line(top + static_cast<std::size_t>(row), cols_);
    cells_.insert(cells_.end(), line.begin(), line.end());
  }
}

ChildCell ConsolePage::CellAt(int row, int col) const {
  return cells_[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
                static_cast<std::size_t>(col)];
}

ChildCursor ConsolePage::Cursor() const {
  ChildCursor cursor;
  cursor.visible = false;
  return cursor;
}

void ConsoleInit() {
  consoleModule.kept = ConsoleKept::Nothing;
  consoleModule.lines.Clear();
}

void ConsoleKeepRun(ChildEmulator& emulator) {
  consoleModule.kept = ConsoleKept::Lines;
  consoleModule.lines.Clear();
  emulator.OnLineGone([](const ChildGrid::GoneLine& line) {
    if (line.cells.empty()) {
      consoleModule.lines.AddText(line.text, line.look);
    } else {
      consoleModule.lines.Add(line.cells);
    }
  });
}

void ConsoleKeepScreen(const ChildEmulator& emulator) {
  std::vector<ChildCell> line(static_cast<std::size_t>(emulator.Cols()));
  for (int row = 0; row < emulator.Rows(); ++row) {
    for (int col = 0; col < emulator.Cols(); ++col) {
      line[static_cast<std::size_t>(col)] = emulator.CellAt(row, col);
    }
    consoleModule.lines.Add(line);
  }
}

void ConsoleNotKept() {
  consoleModule.kept = ConsoleKept::NotKept;
  consoleModule.lines.Clear();
}

ConsoleKept ConsoleState() {
  return consoleModule.kept;
}

const Scrollback& ConsoleLines() {
  return consoleModule.lines;
}

std::optional<std::size_t> ConsoleScroll(std::size_t top, std::size_t lines, int rows, Key key) {
  const std::size_t bottom = Bottom(lines, rows);
  const auto page = static_cast<std::size_t>(std::max(rows, 1));
  top = std::min(top, bottom);
  switch (key) {
    case kKeyUp:
      return top > 0 ? top - 1 : 0;
    case kKeyDown:
      return std::min(top + 1, bottom);
    case kKeyPgUp:
      return top - std::min(top, page);
    case kKeyPgDn:
      return std::min(top + page, bottom);
    case kKeyHome:
    case kKeyCtrlHome:
    case kKeyCtrlPgUp:
      return 0;
    case kKeyEnd:
    case kKeyCtrlEnd:
    case kKeyCtrlPgDn:
      return bottom;
    case kKeyLeft:
    case kKeyRight:
      return top;  // the lines are never wider than the view
    default:
      return std::nullopt;
  }
}

void ShowConsole() {
  RealTerminal* real = TheRealTerminal();
  if (real == nullptr) return;
  Scrollback notice(1);
  const Scrollback* lines = &consoleModule.lines;
  if (consoleModule.kept != ConsoleKept::Lines) {
    notice.Add(CellsOf(consoleModule.kept == ConsoleKept::Nothing ? kNothingRan : kNotKept));
    lines = &notice;
  }
  real->HostBegins();
  ChildPainter painter(real->Colours(), real->Utf8(), real->Glyphs());
  TerminalSize size = real->Size();
  std::size_t top = Bottom(lines->Size(), size.rows);
  bool paint = true;
  for (;;) {
    // A resize while the view is up: the same lines at the new size.
    if (const TerminalSize now = real->Size(); now.rows != size.rows || now.cols != size.cols) {
      size = now;
      paint = true;
    }
    if (paint) {
      painter.Paint(ConsolePage(*lines, top, size.rows, size.cols), real->Painter());
      real->Session().Send(real->Painter().Take());
      paint = false;
    }
    if (!KeyWait(kSizeLookMs)) continue;
    const std::optional<std::size_t> next = ConsoleScroll(top, lines->Size(), size.rows, ReadKey());
    if (!next) break;
    top = *next;
    paint = true;
  }
  real->HostEnds();
}

}  // namespace kor
