#include "ui/host/child_emulator.h"

#include <algorithm>

#include "ui/screen/cp437.h"

namespace kor {
namespace {

static_assert(kCellChars == VTERM_MAX_CHARS_PER_CELL);

// libvterm fails on a wide character in a single column.
constexpr int kLeastCols = 2;

ChildColour FromVTerm(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return {};
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    return {.kind = ChildColour::Kind::Indexed, .index = colour.indexed.idx};
  }
  return {.kind = ChildColour::Kind::Rgb,
          .red = colour.rgb.red,
          .green = colour.rgb.green,
          .blue = colour.rgb.blue};
}

GridRect FromVTerm(const VTermRect& rect) {
  return {rect.start_row, rect.end_row, rect.start_col, rect.end_col};
}

}  // namespace

// libvterm reads UTF-8 always: a child's single bytes are turned into it, since libvterm's own
// 8-bit mode takes bytes from 80h up for the right half of a 7-bit set, not for the locale's
// characters.
ChildEmulator::ChildEmulator(int rows, int cols, bool utf8, const SingleByteCharacters& singleBytes)
    : vt_(vterm_new(std::max(rows, 1), std::max(cols, kLeastCols))),
      state_(vterm_obtain_state(vt_.get())),
      grid_(std::max(rows, 1), std::max(cols, kLeastCols)) {
  static constexpr VTermStateCallbacks kCallbacks = {
      .putglyph = OnGlyph,
      .movecursor = nullptr,  // the cursor is asked for when painting
      .scrollrect = OnScroll,
      .moverect = nullptr,  // only asked for where scrollrect is not handled
      .erase = OnErase,
      .initpen = nullptr,  // a reset sets every attribute of the pen
      .setpenattr = OnPen,
      .settermprop = OnProperty,
      .bell = nullptr,
      .resize = OnResize,
      .setlineinfo = OnLineInfo,
  };
  if (!utf8) singleBytes_ = singleBytes;
  vterm_set_utf8(vt_.get(), 1);
  vterm_output_set_callback(vt_.get(), OnOutput, this);
  vterm_state_set_callbacks(state_, &kCallbacks, this);
  vterm_state_reset(state_, 1);
}

void ChildEmulator::Feed(std::string_view bytes) {
  if (!singleBytes_) {
    Write(bytes);
    return;
  }
  std::string text;
  text.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x80) {
      text.push_back(byte);
    } else if (const char32_t character = (*singleBytes_)[code - 0x80u]; character != 0) {
      AppendUtf8(text, character);
    }
  }
  Write(text);
}

void ChildEmulator::Input(std::string_view bytes) {
  vterm_input_write(vt_.get(), bytes.data(), bytes.size());
}

// libvterm takes some 10 ns to print a character, as much as all the rest a flood of text costs:
// plain text goes into the grid here instead, all but the characters only libvterm can place.
// Each run's first goes to libvterm (the character before may be unfinished UTF-8, or the cursor
// may wait at the margin to wrap), and so does its last (a mark after it combines with the
// character libvterm printed last), and any that lands in the last column (libvterm wraps on the
// next). Moved over the rest, libvterm's cursor is where printing them would have left it.
void ChildEmulator::Write(std::string_view bytes) {
  const std::string passed = guard_.Pass(bytes);
  const std::string_view text(passed);
  std::size_t at = 0;
  for (const VTermGuard::TextRun& run : guard_.PlainRuns()) {
    if (run.length < 3) continue;
    Input(text.substr(at, run.offset + 1 - at));
    at = PrintPlainly(text, run.offset + 1, run.offset + run.length - 1);
  }
  Input(text.substr(at));
}

// The characters of text from at to end, into the grid where they do not reach the last column.
std::size_t ChildEmulator::PrintPlainly(std::string_view text, std::size_t at, std::size_t end) {
  while (at < end) {
    const VTermPos pos = StateCursor();
    const bool inside = pos.row >= 0 && pos.row < Rows() && pos.col >= 0;
    const auto room = static_cast<std::size_t>(inside ? std::max(Cols() - 1 - pos.col, 0) : 0);
    const std::size_t count = std::min(end - at, room);
    if (count > 0) {
      grid_.PutText(pos.row, pos.col, text.substr(at, count), pen_);
      at += count;
      MoveTo(pos.row, pos.col + static_cast<int>(count));
    }
    if (at < end) Input(text.substr(at++, 1));
  }
  return at;
}

void ChildEmulator::MoveTo(int row, int col) {
  Input("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H");
}

std::string ShorterScreenReset(int row, int col) {
  return "\x18\x1b[r\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

void ChildEmulator::Resize(int rows, int cols) {
  const bool shorter = rows < Rows();
  vterm_set_size(vt_.get(), std::max(rows, 1), std::max(cols, kLeastCols));
  if (!shorter) return;
  const VTermPos pos = StateCursor();
  guard_.Cancel();
  Input(ShorterScreenReset(pos.row, pos.col));
}

VTermPos ChildEmulator::StateCursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return pos;
}

ChildCell ChildEmulator::CellAt(int row, int col) const {
  return grid_.CellAt(row, col);
}

ChildCursor ChildEmulator::Cursor() const {
  const VTermPos pos = StateCursor();
  return {std::clamp(pos.row, 0, Rows() - 1), std::clamp(pos.col, 0, Cols() - 1), cursorVisible_};
}

void ChildEmulator::Key(VTermKey key, VTermModifier mod) {
  vterm_keyboard_key(vt_.get(), key, mod);
}

// The code's bits: 0-1 the button (3 let go), 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 wheel.
void ChildEmulator::Mouse(const MouseReport& report) {
  const int row = report.row - 1;
  const int col = report.col - 1;
  if (mouseMode_ == 0 || row >= Rows() || col >= Cols()) return;
  int mod = VTERM_MOD_NONE;
  if ((report.code & 4) != 0) mod |= VTERM_MOD_SHIFT;
  if ((report.code & 8) != 0) mod |= VTERM_MOD_ALT;
  if ((report.code & 16) != 0) mod |= VTERM_MOD_CTRL;
  const auto modifiers = static_cast<VTermModifier>(mod);
  vterm_mouse_move(vt_.get(), row, col, modifiers);
  if ((report.code & 32) != 0 || (report.code & 128) != 0) return;  // motion; buttons 8 up
  const int low = static_cast<int>(report.code & 3);
  if ((report.code & 64) != 0) {
    if (low < 2) vterm_mouse_button(vt_.get(), 4 + low, true, modifiers);
  } else if (report.release || low == 3) {
    const int button = report.release ? low + 1 : buttonHeld_;
    if (button != 0) vterm_mouse_button(vt_.get(), button, false, modifiers);
    buttonHeld_ = 0;
  } else {
    buttonHeld_ = low + 1;
    vterm_mouse_button(vt_.get(), buttonHeld_, true, modifiers);
  }
}

void ChildEmulator::Raw(std::string_view bytes) {
  reply_ += bytes;
}

void ChildEmulator::Paste(bool starts) {
  if (starts) {
    vterm_keyboard_start_paste(vt_.get());
  } else {
    vterm_keyboard_end_paste(vt_.get());
  }
}

std::string ChildEmulator::TakeReply() {
  std::string out;
  out.swap(reply_);
  return out;
}

void ChildEmulator::OnOutput(const char* bytes, std::size_t length, void* user) {
  static_cast<ChildEmulator*>(user)->reply_.append(bytes, length);
}

int ChildEmulator::OnGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
  auto* self = static_cast<ChildEmulator*>(user);
  self->grid_.Put(pos.row, pos.col, info->chars, info->width, self->pen_,
                  info->protected_cell != 0);
  return 1;
}

int ChildEmulator::OnScroll(VTermRect rect, int down, int right, void* user) {
  auto* self = static_cast<ChildEmulator*>(user);
  self->grid_.Scroll(kor::FromVTerm(rect), down, right, self->pen_);
  return 1;
}

int ChildEmulator::OnErase(VTermRect rect, int selective, void* user) {
  auto* self = static_cast<ChildEmulator*>(user);
  self->grid_.Erase(kor::FromVTerm(rect), selective != 0, self->pen_);
  return 1;
}

int ChildEmulator::OnPen(VTermAttr attr, VTermValue* value, void* user) {
  ChildPen& pen = static_cast<ChildEmulator*>(user)->pen_;
  switch (attr) {
    case VTERM_ATTR_BOLD:
      pen.bold = value->boolean != 0;
      break;
    case VTERM_ATTR_UNDERLINE:
      pen.underline = value->number != 0;
      break;
    case VTERM_ATTR_BLINK:
      pen.blink = value->boolean != 0;
      break;
    case VTERM_ATTR_REVERSE:
      pen.reverse = value->boolean != 0;
      break;
    case VTERM_ATTR_FOREGROUND:
      pen.fg = kor::FromVTerm(value->color, true);
      break;
    case VTERM_ATTR_BACKGROUND:
      pen.bg = kor::FromVTerm(value->color, false);
      break;
    default:
      break;  // the painter shows no italics, strike-through or fonts
  }
  return 1;
}

int ChildEmulator::OnResize(int rows, int cols, VTermPos* delta, void* user) {
  auto* self = static_cast<ChildEmulator*>(user);
  delta->row -= self->grid_.Resize(rows, cols, self->StateCursor().row, self->pen_);
  return 1;
}

// A line made double-width shows only its left half, as a terminal does: what stood in the
// right half is gone. Its characters are shown at their ordinary width.
int ChildEmulator::OnLineInfo(int row, const VTermLineInfo* now, const VTermLineInfo* was,
                              void* user) {
  const bool changed =
      now->doublewidth != was->doublewidth || now->doubleheight != was->doubleheight;
  if (changed && now->doublewidth != 0) {
    auto* self = static_cast<ChildEmulator*>(user);
    const int cols = self->Cols();
    self->grid_.Erase({row, row + 1, cols / 2, cols}, false, self->pen_);
  }
  return 1;
}

int ChildEmulator::OnProperty(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<ChildEmulator*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_MOUSE) self->mouseMode_ = value->number;
  if (prop == VTERM_PROP_ALTSCREEN) self->grid_.UseAlternate(value->boolean != 0);
  if (prop == VTERM_PROP_REVERSE) self->grid_.ReverseAll(value->boolean != 0);
  return 1;
}

}  // namespace kor
