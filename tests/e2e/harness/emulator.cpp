#include "tests/e2e/harness/emulator.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

#include "ui/screen/cp437.h"

namespace kor::e2e {
namespace {

// libvterm marks a cell covered by the left half of a wide character this way.
constexpr std::uint32_t kWideContinuation = 0xFFFFFFFF;

// The default flag is tested first because libvterm sets it alongside the bit that tells indexed
// from RGB. In the other order a colour never set would be reported as a real one.
int PaletteIndex(const VTermColor& colour) {
  if ((colour.type & VTERM_COLOR_DEFAULT_MASK) != 0) return kDefaultColour;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kRgbColour;
}

// The two negative markers must be handled before the string is indexed. Index 12 gives 'c', and
// 16 gives '+'.
char ColourDigit(int index) {
  if (index == kDefaultColour) return '.';
  if (index == kRgbColour) return '#';
  if (index > 15) return '+';
  return "0123456789abcdef"[index];
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string text;
  for (char byte : bytes) AppendUtf8(text, static_cast<unsigned char>(byte));
  return text;
}

// Characters beyond the encoding cannot be typed.
std::string Utf8ToLatin1(std::string_view text) {
  std::string bytes;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::optional<char32_t> character = DecodeUtf8(text, pos);
    if (!character) {
      ++pos;
    } else if (*character <= 0xFF) {
      bytes.push_back(static_cast<char>(*character));
    }
  }
  return bytes;
}

}  // namespace

Emulator::Emulator(int rows, int cols) : vt_(vterm_new(rows, cols)), rows_(rows), cols_(cols) {
  // libvterm keeps the pointer to this table, so the table must outlive the constructor. It also
  // keeps `this` for the callbacks, which is why an Emulator must stay at one address.
  static const VTermScreenCallbacks callbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = &Emulator::OnTermProp,
      .bell = nullptr,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  vterm_set_utf8(vt_.get(), 1);
  vterm_output_set_callback(vt_.get(), &Emulator::OnOutput, this);
  screen_ = vterm_obtain_screen(vt_.get());
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this the screen layer has no second buffer to switch to. The reset after it readies
  // the screen before the first input.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

int Emulator::OnTermProp(VTermProp prop, VTermValue* value, void* user) {
  auto* self = static_cast<Emulator*>(user);
  if (prop == VTERM_PROP_ALTSCREEN) {
    self->altScreen_ = value->boolean != 0;
    // This flag latches: after a switch on and off again altScreen_ is false, but altScreenEverOn_
    // stays true.
    self->altScreenEverOn_ = self->altScreenEverOn_ || self->altScreen_;
  }
  return 1;
}

void Emulator::OnOutput(const char* bytes, std::size_t len, void* user) {
  static_cast<Emulator*>(user)->output_.append(bytes, len);
}

void Emulator::Feed(std::string_view bytes) {
  std::string kept = alternateScreenOff_ ? WithoutScreenSwitches(bytes) : std::string(bytes);
  if (latin1_) kept = Latin1ToUtf8(kept);
  vterm_input_write(vt_.get(), kept.data(), kept.size());
  modes_.Feed(kept);
}

std::string Emulator::WithoutScreenSwitches(std::string_view bytes) {
  static constexpr std::string_view kSwitches[] = {"\x1b[?1049h", "\x1b[?1049l", "\x1b[?1047h",
                                                   "\x1b[?1047l", "\x1b[?47h",   "\x1b[?47l"};
  heldBack_.append(bytes);
  const std::string_view text = heldBack_;
  std::string kept;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    bool partial = false;
    std::size_t skip = 0;
    for (std::string_view sequence : kSwitches) {
      if (rest.starts_with(sequence)) skip = sequence.size();
      partial = partial || (rest.size() < sequence.size() && sequence.starts_with(rest));
    }
    if (partial) break;
    if (skip == 0) kept.push_back(text[i]);
    i += std::max<std::size_t>(skip, 1);
  }
  heldBack_.erase(0, i);
  return kept;
}

void Emulator::PressKey(VTermKey key, VTermModifier mod) {
  vterm_keyboard_key(vt_.get(), key, mod);
}

void Emulator::PressChar(char32_t ch, VTermModifier mod) {
  vterm_keyboard_unichar(vt_.get(), ch, mod);
}

void Emulator::MouseButton(int col, int row, int button, bool pressed) {
  vterm_mouse_move(vt_.get(), row - 1, col - 1, VTERM_MOD_NONE);
  vterm_mouse_button(vt_.get(), button, pressed, VTERM_MOD_NONE);
}

std::string Emulator::TakeOutput() {
  std::string output = std::exchange(output_, {});
  return latin1_ ? Utf8ToLatin1(output) : output;
}

TermCell Emulator::CellAt(int col, int row) const {
  VTermScreenCell cell{};
  // Column 1, row 1 becomes position 0, 0. A position off the screen yields a default cell, a
  // blank in default colours.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &cell)) return {};
  TermCell out;
  // Unwritten cells and the right half of a wide character keep the blank. Only the first code
  // point of a cell is taken, so combining marks are dropped.
  if (cell.chars[0] != 0 && cell.chars[0] != kWideContinuation) out.ch = cell.chars[0];
  out.fg = PaletteIndex(cell.fg);
  out.bg = PaletteIndex(cell.bg);
  out.bold = cell.attrs.bold != 0;
  out.blink = cell.attrs.blink != 0;
  out.reverse = cell.attrs.reverse != 0;
  return out;
}

std::string Emulator::RowText(int row, int col1, int col2) const {
  std::string text;
  for (int col = col1; col <= col2; ++col) AppendUtf8(text, CellAt(col, row).ch);
  return text;
}

TermCell Emulator::Pen() const {
  VTermState* state = vterm_obtain_state(vt_.get());
  VTermValue value{};
  TermCell pen;
  // Each query overwrites the same value, so the result is copied into the pen before the next
  // one.
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  pen.fg = PaletteIndex(value.color);
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  pen.bg = PaletteIndex(value.color);
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
  pen.bold = value.boolean != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_BLINK, &value);
  pen.blink = value.boolean != 0;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &value);
  pen.reverse = value.boolean != 0;
  return pen;
}

TermCursor Emulator::Cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_.get()), &pos);
  return {pos.col + 1, pos.row + 1, modes_.Visible(), modes_.CursorStyle()};
}

std::string Emulator::Dump() const {
  const TermCursor cursor = Cursor();
  std::ostringstream out;
  out << "Terminal (" << (altScreen_ ? "alternate" : "normal") << " screen, cursor at column "
      << cursor.col << " row " << cursor.row << (cursor.visible ? ", visible" : ", hidden")
      << "):\n";
  const std::string ruler = "    +" + std::string(static_cast<std::size_t>(cols_), '-') + "+\n";
  const auto grid = [&](const char* title, auto rowText) {
    out << title << '\n' << ruler;
    for (int row = 1; row <= rows_; ++row) {
      out << (row < 10 ? "  " : " ") << row << " |" << rowText(row) << "|\n";
    }
    out << ruler;
  };
  const auto colours = [this](int row, int TermCell::*field) {
    std::string digits;
    for (int col = 1; col <= cols_; ++col) digits += ColourDigit(CellAt(col, row).*field);
    return digits;
  };
  grid("text", [this](int row) { return RowText(row); });
  grid("foreground", [&](int row) { return colours(row, &TermCell::fg); });
  grid("background", [&](int row) { return colours(row, &TermCell::bg); });
  return out.str();
}

}  // namespace kor::e2e
