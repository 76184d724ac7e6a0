#include "tests/fuzz/vterm_stand_in.h"

#include <wchar.h>

#include <algorithm>
#include <string>

namespace kor::fuzz {
namespace {

constexpr char32_t kRightHalf = 0xFFFFFFFF;

char32_t Showable(char32_t ch) {
  const bool control = (ch > 0 && ch < 0x20) || (ch >= 0x7F && ch <= 0x9F);
  return control || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF) ? char32_t{0xFFFD} : ch;
}

int Columns(char32_t ch) {
  return ch < 0x300 ? 1 : wcwidth(static_cast<wchar_t>(ch));
}

ChildColour ColourOf(const VTermColor& colour, bool foreground) {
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

ChildCell CellOf(const VTermScreenCell& cell) {
  ChildCell out;
  if (cell.chars[0] == kRightHalf) {
    out.width = 0;
  } else if (cell.chars[0] != 0) {
    std::transform(cell.chars, cell.chars + kCellChars, out.chars.begin(), Showable);
    if (Columns(out.chars[0]) == 0) {
      std::copy_backward(out.chars.begin(), out.chars.end() - 1, out.chars.end());
      out.chars[0] = U' ';
    }
    out.width = cell.width == 2 ? 2 : 1;
  }
  out.fg = ColourOf(cell.fg, true);
  out.bg = ColourOf(cell.bg, false);
  out.bold = cell.attrs.bold != 0;
  out.underline = cell.attrs.underline != 0;
  out.blink = cell.attrs.blink != 0;
  out.reverse = cell.attrs.reverse != 0;
  return out;
}

}  // namespace

VTermStandIn::VTermStandIn(int rows, int cols)
    : vt_(vterm_new(rows, cols)),
      lookout_(vterm_new(rows, cols)),
      screen_(vterm_obtain_screen(vt_.get())),
      rows_(rows),
      cols_(cols) {
  static constexpr VTermStateCallbacks kLookout = {
      .putglyph = OnLookoutGlyph,
      .movecursor = nullptr,
      .scrollrect = OnLookoutRect,
      .moverect = nullptr,
      .erase = OnLookoutErase,
      .initpen = nullptr,
      .setpenattr = nullptr,
      .settermprop = nullptr,
      .bell = nullptr,
      .resize = nullptr,
      .setlineinfo = nullptr,
  };
  for (VTerm* vt : {vt_.get(), lookout_.get()}) {
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, OnOutput, this);
  }
  VTermState* lookout = vterm_obtain_state(lookout_.get());
  vterm_state_set_callbacks(lookout, &kLookout, this);
  vterm_state_reset(lookout, 1);
  callbacks_.settermprop = OnProperty;
  callbacks_.sb_pushline = OnPushLine;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

void VTermStandIn::Write(std::string_view bytes) {
  if (lost_) return;
  outside_ = false;
  vterm_input_write(lookout_.get(), bytes.data(), bytes.size());
  lost_ = outside_;
  if (!lost_) vterm_input_write(vt_.get(), bytes.data(), bytes.size());
}

void VTermStandIn::Outside(VTermRect rect) {
  int rows = 0;
  int cols = 0;
  vterm_get_size(lookout_.get(), &rows, &cols);
  if (rect.start_row < 0 || rect.start_col < 0 || rect.end_row > rows || rect.end_col > cols ||
      rect.start_row > rect.end_row || rect.start_col > rect.end_col) {
    outside_ = true;
  }
}

int VTermStandIn::OnLookoutGlyph(VTermGlyphInfo* info, VTermPos pos, void* user) {
  static_cast<VTermStandIn*>(user)->Outside(
      {pos.row, pos.row + 1, pos.col, pos.col + std::max(info->width, 1)});
  return 1;
}

int VTermStandIn::OnLookoutRect(VTermRect rect, int, int, void* user) {
  static_cast<VTermStandIn*>(user)->Outside(rect);
  return 1;
}

int VTermStandIn::OnLookoutErase(VTermRect rect, int, void* user) {
  static_cast<VTermStandIn*>(user)->Outside(rect);
  return 1;
}

void VTermStandIn::Feed(std::string_view bytes) {
  Write(guard_.Pass(bytes));
}

// Its answers to queries are nobody's concern here.
void VTermStandIn::OnOutput(const char*, std::size_t, void*) {}

void VTermStandIn::Resize(int rows, int cols) {
  const bool shorter = rows < rows_;
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_.get(), rows, cols);
  vterm_set_size(lookout_.get(), rows, cols);
  if (!shorter) return;
  // The screen's cursor: the lines a shorter screen pushes off move it, the lookout's stays.
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
  guard_.Cancel();
  Write(ShorterScreenReset(pos.row, pos.col));
}

// libvterm keeps half a wide character where the other half was written over; a terminal shows
// it blank, and so does one whose width the locale counts otherwise.
ChildCell VTermStandIn::CellAt(int row, int col) const {
  VTermScreenCell cell{};
  if (!vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell)) return {};
  ChildCell out = CellOf(cell);
  if (cell.chars[0] >= 0x20 && cell.chars[0] < 0x7F && cell.chars[1] == 0) out.width = 1;
  const int columns = Columns(out.chars[0]);
  if (out.width == 2 && columns == 1) out.width = 1;
  const bool halfLeft = out.width == 1 && columns == 2;
  if (halfLeft || (out.width == 0 && (col == 0 || CellAt(row, col - 1).width != 2))) {
    out.width = 1;
    out.chars = ChildCell{}.chars;
  }
  return out;
}

ChildCursor VTermStandIn::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
  return {std::clamp(pos.row, 0, rows_ - 1), std::clamp(pos.col, 0, cols_ - 1), cursorVisible_};
}

int VTermStandIn::OnProperty(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) {
    static_cast<VTermStandIn*>(user)->cursorVisible_ = value->boolean != 0;
  }
  return 1;
}

int VTermStandIn::OnPushLine(int, const VTermScreenCell*, void* user) {
  const auto* self = static_cast<VTermStandIn*>(user);
  if (self->lineGone_) self->lineGone_();
  return 1;
}

}  // namespace kor::fuzz
