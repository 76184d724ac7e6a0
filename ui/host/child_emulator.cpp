#include "ui/host/child_emulator.h"

#include <wchar.h>

#include <algorithm>

#include "ui/screen/cp437.h"

namespace kor {
namespace {

constexpr char32_t kRightHalf = 0xFFFFFFFF;  // libvterm's mark on a wide character's right half
// libvterm fails on a wide character in a single column.
constexpr int kLeastCols = 2;

// libvterm decodes overlong and five- and six-byte forms into values no terminal can show, and
// keeps some control characters in cells; a control character painted would act on the real
// terminal instead of showing.
char32_t Showable(char32_t ch) {
  const bool control = (ch > 0 && ch < 0x20) || (ch >= 0x7F && ch <= 0x9F);
  return control || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) ? char32_t{0xFFFD} : ch;
}

// The columns the locale gives a character; no mark comes before U+0300.
int Columns(char32_t ch) {
  return ch < 0x300 ? 1 : wcwidth(static_cast<wchar_t>(ch));
}

// A mark written where there is nothing to combine with takes a cell of its own in libvterm,
// which does not move the cursor past it; a terminal would put it on the cell before. Shown on
// a space, the mark stays and the cell is as wide as it looks.
void GiveMarkABase(std::array<char32_t, kCellChars>& chars) {
  if (Columns(chars[0]) != 0) return;
  std::copy_backward(chars.begin(), chars.end() - 1, chars.end());
  chars[0] = U' ';
}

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

}  // namespace

// libvterm reads UTF-8 always: a child's single bytes are turned into it, since libvterm's own
// 8-bit mode takes bytes from 80h up for the right half of a 7-bit set, not for the locale's
// characters.
ChildEmulator::ChildEmulator(int rows, int cols, bool utf8, const SingleByteCharacters& singleBytes)
    : vt_(vterm_new(std::max(rows, 1), std::max(cols, kLeastCols))),
      rows_(std::max(rows, 1)),
      cols_(std::max(cols, kLeastCols)) {
  if (!utf8) singleBytes_ = singleBytes;
  vterm_set_utf8(vt_.get(), 1);
  vterm_output_set_callback(vt_.get(), OnOutput, this);
  screen_ = vterm_obtain_screen(vt_.get());
  callbacks_.settermprop = OnProperty;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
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

void ChildEmulator::Write(std::string_view bytes) {
  const std::string passed = guard_.Pass(bytes);
  vterm_input_write(vt_.get(), passed.data(), passed.size());
}

// libvterm keeps a scrolling region that no longer fits, and then writes out of its screen: on
// a screen made shorter the region is the whole screen again, as terminals make it on any
// resize, and the cursor stays where it was.
void ChildEmulator::Resize(int rows, int cols) {
  const bool shorter = rows < rows_;
  rows_ = std::max(rows, 1);
  cols_ = std::max(cols, kLeastCols);
  vterm_set_size(vt_.get(), rows_, cols_);
  if (!shorter) return;
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
  // A CAN first, so that no sequence or string under way swallows it.
  guard_.Cancel();
  const std::string reset =
      "\x18\x1b[r\x1b[" + std::to_string(pos.row + 1) + ";" + std::to_string(pos.col + 1) + "H";
  vterm_input_write(vt_.get(), reset.data(), reset.size());
}

ChildCell ChildEmulator::FromVTerm(const VTermScreenCell& cell) {
  ChildCell out;
  if (cell.chars[0] == kRightHalf) {
    out.width = 0;
  } else if (cell.chars[0] >= 0x20 && cell.chars[0] < 0x7F && cell.chars[1] == 0) {
    out.chars[0] = cell.chars[0];  // plain ASCII, most of any screen
  } else if (cell.chars[0] != 0) {
    std::transform(cell.chars, cell.chars + kCellChars, out.chars.begin(), Showable);
    GiveMarkABase(out.chars);
    out.width = cell.width == 2 ? 2 : 1;
  }
  out.fg = kor::FromVTerm(cell.fg, true);
  out.bg = kor::FromVTerm(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  out.underline = cell.attrs.underline != 0;
  out.blink = cell.attrs.blink != 0;
  out.reverse = cell.attrs.reverse != 0;
  return out;
}

bool ChildEmulator::BlankInVTerm(const VTermScreenCell& cell) {
  const bool space =
      cell.chars[0] == 0 || (cell.chars[0] == U' ' && cell.chars[1] == 0 && cell.width != 2);
  return space && cell.attrs.bold == 0 && cell.attrs.underline == 0 && cell.attrs.blink == 0 &&
         cell.attrs.reverse == 0 && VTERM_COLOR_IS_DEFAULT_FG(&cell.fg) &&
         VTERM_COLOR_IS_DEFAULT_BG(&cell.bg);
}

ChildCell ChildEmulator::CellAt(int row, int col) const {
  VTermScreenCell cell{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell)) return {};
  ChildCell out = FromVTerm(cell);
  // libvterm keeps half a wide character where one half was written over: a narrow character
  // over the left half leaves the right half's mark (shown blank), one over the right half
  // leaves the wide character in one column (shown blank too, as terminals do).
  const int columns = Columns(out.chars[0]);
  if (out.width == 2 && columns == 1) out.width = 1;
  const bool halfLeft = out.width == 1 && columns == 2;
  if (halfLeft || (out.width == 0 && (col == 0 || CellAt(row, col - 1).width != 2))) {
    out.width = 1;
    out.chars = ChildCell{}.chars;
  }
  return out;
}

ChildCursor ChildEmulator::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
  return {std::clamp(pos.row, 0, rows_ - 1), std::clamp(pos.col, 0, cols_ - 1), cursorVisible_};
}

void ChildEmulator::Key(VTermKey key, VTermModifier mod) {
  vterm_keyboard_key(vt_.get(), key, mod);
}

// The code's bits: 0-1 the button (3 let go), 4 Shift, 8 Alt, 16 Ctrl, 32 motion, 64 wheel.
void ChildEmulator::Mouse(const MouseReport& report) {
  const int row = report.row - 1;
  const int col = report.col - 1;
  if (mouseMode_ == 0 || row >= rows_ || col >= cols_) return;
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

int ChildEmulator::OnProperty(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<ChildEmulator*>(user);
  if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible_ = value->boolean != 0;
  if (prop == VTERM_PROP_MOUSE) self->mouseMode_ = value->number;
  return 1;
}

void ChildEmulator::OnLineGone(LineGone lineGone) {
  lineGone_ = std::move(lineGone);
  callbacks_.sb_pushline = lineGone_ ? OnPushLine : nullptr;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
}

int ChildEmulator::OnPushLine(int cols, const VTermScreenCell* cells, void* user) {
  const auto* self = static_cast<ChildEmulator*>(user);
  if (self->lineGone_) self->lineGone_(*self, cols, cells);
  return 1;
}

}  // namespace kor
