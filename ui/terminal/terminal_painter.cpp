#include "ui/terminal/terminal_painter.h"

namespace kor {
namespace {

// A colour the terminal may hold after a reset: terminfo does not promise that sgr0 clears
// colours, so both are sent again after one.
constexpr int kUnknownColour = -2;

void Consider(std::string& best, std::string candidate) {
  if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

TerminalPainter::TerminalPainter(TerminalCodes codes)
    : codes_(std::move(codes)),
      resetEndsLineDrawing_(!codes_.lineDrawingOff.empty() &&
                            codes_.reset.find(codes_.lineDrawingOff) != std::string::npos) {}

void TerminalPainter::Forget() {
  pen_.reset();
  cursor_.reset();
  cursorVisible_.reset();
  lineDrawing_.reset();
  lineDrawingEnabled_ = false;
}

void TerminalPainter::Clear(const Pen& pen) {
  SetPen(pen);
  out_ += codes_.clear;
  cursor_ = codes_.clear.empty() ? std::nullopt : std::optional<Position>(Position{});
}

bool TerminalPainter::CursorAt(int row, int col) const {
  return cursor_ && cursor_->row == row && cursor_->col == col;
}

std::string TerminalPainter::MoveCode(int row, int col) const {
  if (CursorAt(row, col)) return {};
  std::string best = codes_.moveTo(row, col);
  if (!cursor_ || cursor_->row != row) return best;
  if (col == 0) Consider(best, codes_.carriageReturn);
  if (codes_.moveToColumn) Consider(best, codes_.moveToColumn(col));
  if (codes_.moveRight && col > cursor_->col) Consider(best, codes_.moveRight(col - cursor_->col));
  return best;
}

std::size_t TerminalPainter::MoveCost(int row, int col) const {
  return MoveCode(row, col).size();
}

void TerminalPainter::MoveTo(int row, int col) {
  out_ += MoveCode(row, col);
  cursor_ = Position{row, col};
}

// Attributes can only be switched off all together, by a reset; colours change one at a
// time.
void TerminalPainter::SetPen(const Pen& pen) {
  Pen now = pen_.value_or(Pen{kUnknownColour, kUnknownColour});
  if (!pen_ || (now.bold && !pen.bold) || (now.blink && !pen.blink) ||
      (now.reverse && !pen.reverse) || (now.underline && !pen.underline)) {
    out_ += codes_.reset;
    now = Pen{kUnknownColour, kUnknownColour};
    lineDrawing_ = resetEndsLineDrawing_ ? std::optional<bool>(false) : std::nullopt;
  }
  if (pen.bold && !now.bold) out_ += codes_.bold;
  if (pen.blink && !now.blink) out_ += codes_.blink;
  if (pen.reverse && !now.reverse) out_ += codes_.reverse;
  if (pen.underline && !now.underline) out_ += codes_.underline;
  if ((pen.fg == kTerminalDefault && now.fg != kTerminalDefault) ||
      (pen.bg == kTerminalDefault && now.bg != kTerminalDefault)) {
    out_ += codes_.defaultColours;
    now.fg = now.bg = kTerminalDefault;
  }
  if (pen.fg != now.fg && codes_.foreground) out_ += codes_.foreground(pen.fg);
  if (pen.bg != now.bg && codes_.background) out_ += codes_.background(pen.bg);
  pen_ = pen;
}

void TerminalPainter::SetLineDrawing(bool on) {
  if (lineDrawing_ == on) return;
  if (on && !lineDrawingEnabled_) {
    out_ += codes_.enableLineDrawing;
    lineDrawingEnabled_ = true;
  }
  out_ += on ? codes_.lineDrawingOn : codes_.lineDrawingOff;
  lineDrawing_ = on;
}

// Past the last column terminals differ (wrap now, wrap at the next glyph, stay): the next
// write moves there afresh.
void TerminalPainter::Write(std::string_view glyph, int columns) {
  out_ += glyph;
  if (!cursor_) return;
  cursor_->col += columns;
  if (cursor_->col >= width_) cursor_.reset();
}

void TerminalPainter::ShowCursor(bool visible) {
  if (cursorVisible_ == visible) return;
  out_ += visible ? codes_.showCursor : codes_.hideCursor;
  cursorVisible_ = visible;
}

std::string TerminalPainter::Take() {
  std::string out;
  out.swap(out_);
  return out;
}

}  // namespace kor
