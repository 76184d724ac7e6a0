// The text screen services: an in-memory screen of 80 x 25 cells that every component draws
// into, the cursor, the text window with console-style output, the colour mapping, the break
// check, keys, delay and tone, and the mouse state. A ScreenBackend presents the cells and
// delivers keys; this module knows nothing of any terminal.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "ui/screen/keys.h"

namespace kor {

constexpr int kScreenCols = 80;
constexpr int kScreenRows = 25;

// Foreground in the low four bits, background in the next three, blink in the top bit.
using Attr = std::uint8_t;

// The 16 colours of the PC text screen; a background is one of the first eight.
enum class Colour : std::uint8_t {
  Black,
  Blue,
  Green,
  Cyan,
  Red,
  Magenta,
  Brown,
  LightGray,
  DarkGray,
  LightBlue,
  LightGreen,
  LightCyan,
  LightRed,
  LightMagenta,
  Yellow,
  White,
};

constexpr Attr MakeAttr(Colour foreground, Colour background, bool blink = false) {
  return static_cast<Attr>(static_cast<int>(foreground) | (static_cast<int>(background) & 7) << 4 |
                           (blink ? 0x80 : 0));
}

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr = 0x07;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape : std::uint8_t { Underline, HalfBlock, FullBlock, Hidden };
enum class DisplayKind : std::uint8_t { Colour, BlackWhite, Monochrome };

struct Rect {
  int x1 = 1, y1 = 1, x2 = kScreenCols, y2 = kScreenRows;
  bool operator==(const Rect&) const = default;
};

struct CursorState {
  int col = 1, row = 1;
  CursorShape shape = CursorShape::Underline;
  bool operator==(const CursorState&) const = default;
};

class ScreenBackend;

// Resets the whole module; the backend presents the screen and delivers keys.
void ScreenInit(ScreenBackend* backend);

// The full-screen phase: the terminal shows the cells between these two calls; outside it,
// console output goes to the console. False when the terminal cannot be taken.
bool ScreenEnterFullScreen();
void ScreenLeaveFullScreen();
// Runs fn with the terminal lent to a child program: the screen as it stands is presented
// first, and everything is painted afresh afterwards.
void ScreenLendTerminal(const std::function<void()>& fn);
// Inside ScreenLendTerminal, once the child has ended: a line below its output, until a key
// (see ScreenBackend::HoldForKey).
void ScreenHoldLentTerminal(std::string_view line);
// The whole screen painted again as it stands (see ScreenBackend::Repaint).
void ScreenRepaint();

// --- Cells. Positions are column, row from 1. Every write is cut at the edge of the surface.
void ScreenWrite(int col, int row, std::string_view text, Attr attr);
void ScreenWriteRepeat(int col, int row, std::uint8_t ch, int count, Attr attr);
void ScreenChangeAttr(int col, int row, int count, Attr attr);
Cell ScreenCellAt(int col, int row);  // a blank 07h cell outside the surface

// Save a rectangle, two bytes a cell (character, attribute), row by row; nullopt when the
// buffer cannot be allocated. Restoring puts a saved rectangle back where it came from.
std::optional<std::vector<std::uint8_t>> ScreenSaveRect(const Rect& rect);
void ScreenRestoreRect(const Rect& rect, std::span<const std::uint8_t> saved);

// Writes and reads go to the screen unless an off-screen surface of cols x rows is selected.
void ScreenSelectSurface(std::span<Cell> cells, int cols, int rows);
void ScreenSelectScreen();
std::span<const Cell> ScreenCells();  // the real screen, kScreenCols * kScreenRows cells

// --- Cursor (absolute screen position).
void CursorMove(int col, int row);
int CursorCol();
int CursorRow();
CursorShape CursorGetShape();
void CursorSetShape(CursorShape shape);
CursorState CursorSave();
void CursorRestore(const CursorState& state);
// The cursor's place and shape at the start of the scope, put back at its end.
class CursorKeeper {
 public:
  CursorKeeper() : saved_(CursorSave()) {}
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;
  ~CursorKeeper() { CursorRestore(saved_); }

 private:
  CursorState saved_;
};

// --- Colour mapping of attributes for the display in use.
void ScreenSetDisplay(DisplayKind kind);
Attr MapAttrFor(DisplayKind kind, Attr attr);
Attr MapAttr(Attr attr);

// --- Text window, text attribute and console output.
void TextWindowSet(const Rect& rect);
Rect TextWindow();
void TextAttrSet(Attr attr);
Attr TextAttr();
void TextColourSet(int foreground);  // keeps the background and blink
Attr NormalAttr();
// Writes at the cursor in the text attribute, wrapping at the text window's right edge and
// scrolling it at the bottom; '\r', '\n' and the bell (7) act as on a console.
void ConsoleWrite(std::string_view text);
void ConsoleLineBreak();
void TextWindowClear();
// Line n of the text window, centred between its left and right columns; cursor not moved.
void WriteCentred(int line, std::string_view text, Attr attr);

// --- Break check: while on, Ctrl-Break ends the program through the break handler.
void BreakCheckSet(bool on);
bool BreakCheck();
using BreakHandler = std::function<void()>;
void ScreenSetBreakHandler(BreakHandler handler);  // empty restores the default handler

// The editors take Ctrl-Break as a key: the break check is off for the scope and then as before.
class BreakCheckOff {
 public:
  BreakCheckOff() : was_(BreakCheck()) { BreakCheckSet(false); }
  BreakCheckOff(const BreakCheckOff&) = delete;
  BreakCheckOff& operator=(const BreakCheckOff&) = delete;
  ~BreakCheckOff() { BreakCheckSet(was_); }

 private:
  bool was_;
};

// --- Keys, delay and tone. Each presents the screen before it waits.
void ScreenFlush();
bool KeyPressed();
bool KeyWait(int timeoutMs);  // true as soon as a key waits; -1 waits without limit
Key ReadKey();
void Delay(int milliseconds);
// The keys that reach the program while the terminal is too small for the screen, and the
// name the notice gives the way out; none by default (see ScreenBackend::PassThroughNotice).
void ScreenPassThroughNotice(std::span<const Key> keys, std::string_view leave);
void ToneOn(int hertz);
void ToneOff();

// --- Mouse state. Without an installed mouse no mouse key ever comes, but menus and editors
// read and set it all the same. The terminal draws its own pointer: visible only says whether
// the program shows it.
struct MouseState {
  bool installed = false;
  bool visible = false;
  bool chord = false;
  Rect confine{};
  int eventCol = 0, eventRow = 0;
};
// Mouse keys from now on where the terminal has a mouse (the installed flag tells).
bool MouseInstall();
MouseState& Mouse();
void MouseShow();
void MouseHide();

}  // namespace kor
