// The bytes that take the terminal from what it shows to what is wanted: cursor moves,
// colours and attributes, glyphs. It remembers the pen and the cursor position the terminal
// has after each update, so an update sends only what differs (one colour when only one
// changed) and ends without a reset.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kor {

constexpr int kTerminalDefault = -1;  // the terminal's own foreground or background

struct Pen {
  int fg = kTerminalDefault;  // terminal colour numbers (setaf, setab)
  int bg = kTerminalDefault;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const Pen&) const = default;
};

// The terminal's control strings, parameters filled in on request. Empty strings and
// functions the terminal lacks.
struct TerminalCodes {
  std::string reset;           // sgr0: every attribute off
  std::string defaultColours;  // op
  std::string bold, blink, reverse, underline;
  std::string clear;
  std::string hideCursor, showCursor;
  std::string carriageReturn;
  std::function<std::string(int row, int col)> moveTo;  // from 0; always present
  std::function<std::string(int col)> moveToColumn;     // hpa
  std::function<std::string(int count)> moveRight;      // cuf
  std::function<std::string(int colour)> foreground, background;
  // The line-drawing set: enabled once (enacs), then switched on and off (smacs, rmacs).
  // Empty where it is not used.
  std::string enableLineDrawing, lineDrawingOn, lineDrawingOff;
};

class TerminalPainter {
 public:
  explicit TerminalPainter(TerminalCodes codes);

  // The terminal's width, so that a write into its last column leaves the cursor unknown.
  void SetWidth(int cols) { width_ = cols; }
  // Nothing about the terminal is known any more: a child wrote to it, or it was reset.
  void Forget();
  // Every cell blank in the pen's colours (where the terminal erases in the background
  // colour; elsewhere in its own), the cursor at the top left.
  void Clear(const Pen& pen = Pen{});

  void MoveTo(int row, int col);
  // Bytes of the cheapest move there; 0 when the cursor is there already.
  std::size_t MoveCost(int row, int col) const;
  void SetPen(const Pen& pen);
  // The glyphs that follow in the terminal's line-drawing set, or in its normal one.
  void SetLineDrawing(bool on);
  // One glyph at the cursor, one column wide or two, in the pen set last.
  void Write(std::string_view glyph, int columns = 1);
  bool PenIs(const Pen& pen) const { return pen_ && *pen_ == pen; }
  bool CursorAt(int row, int col) const;

  void ShowCursor(bool visible);
  // Any other sequence; what it does to the pen or the cursor is the caller's to say.
  void Send(std::string_view bytes) { out_ += bytes; }

  // The bytes so far, and none kept.
  std::string Take();

 private:
  struct Position {
    int row = 0;
    int col = 0;
  };
  std::string MoveCode(int row, int col) const;

  TerminalCodes codes_;
  int width_ = 0;
  std::optional<Pen> pen_;  // what the terminal writes with; unknown at first
  std::optional<Position> cursor_;
  std::optional<bool> cursorVisible_;
  std::optional<bool> lineDrawing_;
  bool lineDrawingEnabled_ = false;
  bool resetEndsLineDrawing_;  // sgr0 holds rmacs, as on xterm and the Linux console
  std::string out_;
};

}  // namespace kor
