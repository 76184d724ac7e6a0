#include "ui/screen/screen.h"
#include "sys/exit_codes.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <variant>

#include "sys/allocation.h"
#include "sys/clock.h"
#include "ui/screen/backend.h"
#include "ui/screen/mouse_buttons.h"

namespace kor {
namespace {

struct ScreenModule {
  ScreenBackend* backend = nullptr;
  std::array<Cell, std::size_t{kScreenCols} * kScreenRows> cells{};
  std::span<Cell> surface;
  int surfaceCols = kScreenCols;
  int surfaceRows = kScreenRows;
  CursorState cursor;
  DisplayKind display = DisplayKind::Colour;
  Rect textWindow;
  Attr textAttr = 0x07;
  Attr normalAttr = 0x07;
  bool breakCheck = true;
  BreakHandler breakHandler;
  std::optional<Key> pendingKey;
  MouseState mouse;
  MouseButtons buttons;
};

ScreenModule screenModule;

bool OnSurface(int col, int row) {
  return col >= 1 && row >= 1 && col <= screenModule.surfaceCols && row <= screenModule.surfaceRows;
}

// Only for positions on the surface.
Cell& CellRef(int col, int row) {
  const int index = (row - 1) * screenModule.surfaceCols + (col - 1);
  return screenModule.surface[static_cast<std::size_t>(index)];
}

// Calls fn for each cell of the run that lies on the surface, with the run's index.
template <typename Fn>
void ForEachCellOfRun(int col, int row, int count, Fn fn) {
  if (row < 1 || row > screenModule.surfaceRows) return;
  const int first = std::max(col, 1);
  const int last = std::min(col + count - 1, screenModule.surfaceCols);
  for (int c = first; c <= last; ++c) fn(CellRef(c, row), c - col);
}

void DefaultBreakHandler() {
  ScreenLeaveFullScreen();
  TextAttrSet(screenModule.normalAttr);
  ConsoleWrite(kBreakLine);
  ConsoleLineBreak();
  std::exit(kExitBreak);
}

void ScrollTextWindowUp() {
  const Rect& w = screenModule.textWindow;
  for (int row = w.y1; row < w.y2; ++row) {
    for (int col = w.x1; col <= w.x2; ++col) {
      if (OnSurface(col, row) && OnSurface(col, row + 1)) CellRef(col, row) = CellRef(col, row + 1);
    }
  }
  ScreenWriteRepeat(w.x1, w.y2, ' ', w.x2 - w.x1 + 1, screenModule.textAttr);
}

void ConsoleNewLine() {
  screenModule.cursor.col = screenModule.textWindow.x1;
  if (screenModule.cursor.row < screenModule.textWindow.y2) {
    ++screenModule.cursor.row;
  } else {
    ScrollTextWindowUp();
  }
}

void ConsolePutChar(std::uint8_t ch) {
  const Rect& w = screenModule.textWindow;
  screenModule.cursor.col = std::clamp(screenModule.cursor.col, w.x1, w.x2);
  screenModule.cursor.row = std::clamp(screenModule.cursor.row, w.y1, w.y2);
  switch (ch) {
    case '\r':
      screenModule.cursor.col = w.x1;
      return;
    case '\n':
      ConsoleNewLine();
      return;
    case 7:
      if (screenModule.backend) screenModule.backend->Tone(true, 800);
      return;
    default:
      if (OnSurface(screenModule.cursor.col, screenModule.cursor.row)) {
        CellRef(screenModule.cursor.col, screenModule.cursor.row) = {ch, screenModule.textAttr};
      }
      if (++screenModule.cursor.col > w.x2) ConsoleNewLine();
  }
}

// A mouse event is a key once the buttons say so, and only with the mouse installed.
std::optional<Key> KeyOf(const BackendInput& input) {
  if (const Key* key = std::get_if<Key>(&input)) return *key;
  if (!screenModule.mouse.installed) return std::nullopt;
  const auto click =
      screenModule.buttons.Take(std::get<MouseEvent>(input), screenModule.mouse.chord);
  if (!click) return std::nullopt;
  screenModule.mouse.eventCol = click->col;
  screenModule.mouse.eventRow = click->row;
  return click->key;
}

// Takes the next key from the backend into the look-ahead; a Ctrl-Break with the check on
// is handled here and never seen by the caller, and neither is a mouse event that makes no
// key.
bool FetchKey(int timeoutMs) {
  if (screenModule.pendingKey) return true;
  if (!screenModule.backend) return false;
  ScreenFlush();
  while (screenModule.backend->WaitKey(timeoutMs)) {
    const std::optional<Key> read = KeyOf(screenModule.backend->TakeInput());
    if (!read) {
      if (timeoutMs >= 0) return false;
      continue;
    }
    const Key key = *read;
    if (key == kKeyBreak && screenModule.breakCheck) {
      (screenModule.breakHandler ? screenModule.breakHandler : DefaultBreakHandler)();
      if (timeoutMs >= 0) return false;
      continue;
    }
    screenModule.pendingKey = key;
    return true;
  }
  return false;
}

}  // namespace

void ScreenInit(ScreenBackend* backend) {
  screenModule = ScreenModule{};
  screenModule.backend = backend;
  screenModule.surface = screenModule.cells;
  if (backend) screenModule.display = backend->Display();
}

// Buttons held when the terminal went to the child are released there, unseen.
void ScreenLendTerminal(const std::function<void()>& fn) {
  ScreenFlush();
  if (screenModule.backend) screenModule.backend->LendToChild();
  fn();
  screenModule.buttons.Reset();
  if (screenModule.backend) screenModule.backend->TakeBackFromChild();
}

void ScreenHoldLentTerminal(std::string_view line) {
  if (screenModule.backend) screenModule.backend->HoldForKey(line);
}

void ScreenRepaint() {
  ScreenFlush();
  if (screenModule.backend) screenModule.backend->Repaint();
}

bool ScreenEnterFullScreen() {
  screenModule.buttons.Reset();
  return screenModule.backend && screenModule.backend->EnterFullScreen();
}

void ScreenLeaveFullScreen() {
  if (screenModule.backend && screenModule.backend->FullScreen())
    screenModule.backend->LeaveFullScreen();
}

void ScreenWrite(int col, int row, std::string_view text, Attr attr) {
  ForEachCellOfRun(col, row, static_cast<int>(text.size()), [&](Cell& cell, int i) {
    cell = {static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]), attr};
  });
}

void ScreenWriteRepeat(int col, int row, std::uint8_t ch, int count, Attr attr) {
  ForEachCellOfRun(col, row, count, [&](Cell& cell, int) { cell = {ch, attr}; });
}

void ScreenChangeAttr(int col, int row, int count, Attr attr) {
  ForEachCellOfRun(col, row, count, [&](Cell& cell, int) { cell.attr = attr; });
}

Cell ScreenCellAt(int col, int row) {
  return OnSurface(col, row) ? CellRef(col, row) : Cell{};
}

std::optional<std::vector<std::uint8_t>> ScreenSaveRect(const Rect& rect) {
  const int width = std::max(rect.x2 - rect.x1 + 1, 0);
  const int height = std::max(rect.y2 - rect.y1 + 1, 0);
  std::vector<std::uint8_t> saved;
  if (!TryAllocate([&] {
        saved.reserve(2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      })) {
    return std::nullopt;
  }
  for (int row = rect.y1; row <= rect.y2; ++row) {
    for (int col = rect.x1; col <= rect.x2; ++col) {
      const Cell cell = ScreenCellAt(col, row);
      saved.push_back(cell.ch);
      saved.push_back(cell.attr);
    }
  }
  return saved;
}

void ScreenRestoreRect(const Rect& rect, std::span<const std::uint8_t> saved) {
  std::size_t i = 0;
  for (int row = rect.y1; row <= rect.y2; ++row) {
    for (int col = rect.x1; col <= rect.x2; ++col, i += 2) {
      // A buffer shorter than the rectangle restores just the whole cells it holds.
      if (i + 1 >= saved.size()) return;
      if (OnSurface(col, row)) CellRef(col, row) = {saved[i], saved[i + 1]};
    }
  }
}

void ScreenSelectSurface(std::span<Cell> cells, int cols, int rows) {
  screenModule.surface = cells;
  screenModule.surfaceCols = cols;
  screenModule.surfaceRows = rows;
}

void ScreenSelectScreen() {
  ScreenSelectSurface(screenModule.cells, kScreenCols, kScreenRows);
}

std::span<const Cell> ScreenCells() {
  return screenModule.cells;
}

void CursorMove(int col, int row) {
  screenModule.cursor.col = std::clamp(col, 1, kScreenCols);
  screenModule.cursor.row = std::clamp(row, 1, kScreenRows);
}

int CursorCol() {
  return screenModule.cursor.col;
}
int CursorRow() {
  return screenModule.cursor.row;
}
CursorShape CursorGetShape() {
  return screenModule.cursor.shape;
}
void CursorSetShape(CursorShape shape) {
  screenModule.cursor.shape = shape;
}
CursorState CursorSave() {
  return screenModule.cursor;
}
void CursorRestore(const CursorState& saved) {
  screenModule.cursor = saved;
}

void ScreenSetDisplay(DisplayKind kind) {
  screenModule.display = kind;
}
Attr MapAttr(Attr attr) {
  return MapAttrFor(screenModule.display, attr);
}

void TextWindowSet(const Rect& rect) {
  screenModule.textWindow = rect;
}
Rect TextWindow() {
  return screenModule.textWindow;
}
void TextAttrSet(Attr attr) {
  screenModule.textAttr = attr;
}
Attr TextAttr() {
  return screenModule.textAttr;
}
void TextColourSet(int foreground) {
  screenModule.textAttr = static_cast<Attr>((screenModule.textAttr & 0x70) | (foreground & 0x8F));
}
Attr NormalAttr() {
  return screenModule.normalAttr;
}

void ConsoleWrite(std::string_view text) {
  if (screenModule.backend && !screenModule.backend->FullScreen()) {
    screenModule.backend->ConsoleOut(text, screenModule.textAttr, screenModule.normalAttr);
  }
  for (char ch : text) ConsolePutChar(static_cast<std::uint8_t>(ch));
}

void ConsoleLineBreak() {
  ConsoleWrite("\r\n");
}

void TextWindowClear() {
  const Rect& w = screenModule.textWindow;
  for (int row = w.y1; row <= w.y2; ++row) {
    ScreenWriteRepeat(w.x1, row, ' ', w.x2 - w.x1 + 1, screenModule.textAttr);
  }
  screenModule.cursor.col = w.x1;
  screenModule.cursor.row = w.y1;
}

void WriteCentred(int line, std::string_view text, Attr attr) {
  const Rect& w = screenModule.textWindow;
  const int length = static_cast<int>(text.size());
  ScreenWrite((w.x1 + w.x2 - 1) / 2 - length / 2 + 1, w.y1 + line - 1, text, attr);
}

void BreakCheckSet(bool on) {
  screenModule.breakCheck = on;
}
bool BreakCheck() {
  return screenModule.breakCheck;
}
void ScreenSetBreakHandler(BreakHandler handler) {
  screenModule.breakHandler = std::move(handler);
}

void ScreenFlush() {
  if (screenModule.backend)
    screenModule.backend->Present({screenModule.cells, screenModule.cursor});
}

void ScreenPassThroughNotice(std::span<const Key> keys, std::string_view leave) {
  if (screenModule.backend) screenModule.backend->PassThroughNotice(keys, leave);
}

bool KeyPressed() {
  return FetchKey(0);
}
bool KeyWait(int timeoutMs) {
  return FetchKey(timeoutMs);
}

Key ReadKey() {
  if (!FetchKey(-1)) return kKeyEsc;  // no backend: nothing will ever be typed
  const Key key = *screenModule.pendingKey;
  screenModule.pendingKey.reset();
  return key;
}

void Delay(int milliseconds) {
  ScreenFlush();
  SleepMs(milliseconds);
}

void ToneOn(int hertz) {
  if (screenModule.backend) screenModule.backend->Tone(true, hertz);
}

void ToneOff() {
  if (screenModule.backend) screenModule.backend->Tone(false, 0);
}

bool MouseInstall() {
  screenModule.mouse.installed = screenModule.backend && screenModule.backend->StartMouse();
  return screenModule.mouse.installed;
}
MouseState& Mouse() {
  return screenModule.mouse;
}
void MouseShow() {
  screenModule.mouse.visible = screenModule.mouse.installed;
}
void MouseHide() {
  screenModule.mouse.visible = false;
}

}  // namespace kor
