// The console as the last hosted run left it: the lines that scrolled off the top of the
// child's terminal and its last screen, kept by the program itself, and the view of them
// (Ctrl-O in the menu) at the real terminal's full size.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "ui/host/child_emulator.h"
#include "ui/host/scrollback.h"
#include "ui/screen/keys.h"

namespace kor {

enum class ConsoleKept { Nothing, Lines, NotKept };

void ConsoleInit();
// A hosted run begins: what the one before left goes, and the lines that scroll off its
// top are kept from now on.
void ConsoleKeepRun(ChildEmulator& emulator);
// Once it has ended: its last screen, below the lines kept.
void ConsoleKeepScreen(const ChildEmulator& emulator);
// A run on the real terminal, whose output the program never saw.
void ConsoleNotKept();
ConsoleKept ConsoleState();
// The lines kept, the oldest first; the last screen's rows last.
const Scrollback& ConsoleLines();

// One page of the kept lines from top, at the terminal's size; no cursor.
class ConsolePage final : public ChildScreen {
 public:
  ConsolePage(const Scrollback& lines, std::size_t top, int rows, int cols);
  int Rows() const override { return rows_; }
  int Cols() const override { return cols_; }
  ChildCell CellAt(int row, int col) const override;
  ChildCursor Cursor() const override;

 private:
  int rows_;
  int cols_;
  std::vector<ChildCell> cells_;
};

// The first line shown on a page of rows, after key; nullopt for a key that leaves the view.
std::optional<std::size_t> ConsoleScroll(std::size_t top, std::size_t lines, int rows, Key key);

// The view on the real terminal until a key other than the scrolling ones; then the cell
// screen is painted again. Nothing where no real terminal is in the full screen.
void ShowConsole();

}  // namespace kor
