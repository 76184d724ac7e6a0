#include "ui/screen/terminal_backend.h"

#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/screen/cp437.h"
#include "ui/screen/key_decoder.h"
#include "ui/screen/key_map.h"
#include "ui/screen/terminal_session.h"

#include <curses.h>
#include <term.h>

namespace kor {
namespace {

constexpr std::size_t kCellCount = std::size_t{kScreenCols} * std::size_t{kScreenRows};
constexpr Attr kPlainAttr = 0x07;
constexpr int kExitInputEnded = 121;
constexpr int kExitBreak = 130;

enum class ColourScheme { Sixteen, Eight, None };

// DOS colour numbers (black, blue, green, cyan, red, magenta, brown, light grey) in curses'
// order; the bright ones are these plus 8 where the terminal has 16 colours.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

short CursesColour(int dosColour) {
  return static_cast<short>(kCursesColour[dosColour & 7] + (dosColour & 8));
}

int Foreground(Attr attr) {
  return attr & 0x0F;
}
int Background(Attr attr) {
  return (attr >> 4) & 0x07;
}
bool Bright(Attr attr) {
  return (attr & 0x08) != 0;
}
bool Blinking(Attr attr) {
  return (attr & 0x80) != 0;
}

// Poll waits in real time, so the decoder's timing is measured in real time too.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool LocaleIsUtf8() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

ColourScheme ChooseScheme(const TerminalCapabilities& caps) {
  const char* noColour = std::getenv("NO_COLOR");
  if (noColour != nullptr && *noColour != '\0') return ColourScheme::None;
  if (caps.colours >= 16 && caps.colourPairs >= 128) return ColourScheme::Sixteen;
  if (caps.colours >= 8 && caps.colourPairs >= 64) return ColourScheme::Eight;
  return ColourScheme::None;
}

// The XOR puts light grey on black, the most common attribute, on pair 0, which curses has
// without init_pair; so 128 pairs cover 16 foregrounds on 8 backgrounds (64 for 8 on 8).
short PairOf(ColourScheme scheme, int foreground, int background) {
  const int foregrounds = scheme == ColourScheme::Sixteen ? 16 : 8;
  return static_cast<short>((background * foregrounds + foreground) ^ 7);
}

struct CellLook {
  attr_t attrs = A_NORMAL;
  short pair = 0;
  bool invisible = false;
};

CellLook LookOf(ColourScheme scheme, Attr attr) {
  const attr_t blink = Blinking(attr) ? A_BLINK : A_NORMAL;
  const attr_t bold = Bright(attr) ? A_BOLD : A_NORMAL;
  switch (scheme) {
    case ColourScheme::Sixteen:
      return {blink, PairOf(scheme, Foreground(attr), Background(attr))};
    case ColourScheme::Eight:
      return {blink | bold, PairOf(scheme, Foreground(attr) & 7, Background(attr))};
    case ColourScheme::None:
      break;
  }
  if (Foreground(attr) == 0 && Background(attr) == 0) return {A_NORMAL, 0, true};
  return {blink | bold | (Background(attr) != 0 ? A_REVERSE : A_NORMAL), 0};
}

// DECSCUSR shapes: steady underline, steady bar (thinner than a block, so all three shapes
// stay apart), steady block.
int CursorStyleNumber(CursorShape shape) {
  switch (shape) {
    case CursorShape::HalfBlock:
      return 6;
    case CursorShape::FullBlock:
      return 2;
    default:
      return 4;
  }
}

std::string Parameterised(const std::string& capability, int value) {
  if (capability.empty()) return {};
  const char* result = tiparm(capability.c_str(), value);
  return result != nullptr ? result : "";
}

class TerminalBackend final : public ScreenBackend {
 public:
  TerminalBackend(std::unique_ptr<TerminalSession> session, std::vector<KeySequence> keys,
                  bool utf8)
      : session_(std::move(session)),
        decoder_(std::move(keys), utf8),
        utf8_(utf8),
        scheme_(ChooseScheme(session_->Capabilities())),
        wanted_(kCellCount),
        shown_(kCellCount) {}

  DisplayKind Display() const override {
    return scheme_ == ColourScheme::None ? DisplayKind::Monochrome : DisplayKind::Colour;
  }

  void Present(const ScreenFrame& frame) override;
  bool WaitKey(int timeoutMs) override;
  Key TakeKey() override;
  void Tone(bool on, int hertz) override;
  void ConsoleOut(std::string_view text, Attr attr, Attr normal) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool FullScreen() const override { return session_->Active(); }
  void LendToChild() override;
  void TakeBackFromChild() override;

 private:
  void SetUpColours();
  void CheckSize();
  void ShowTooSmall(TerminalSize size);
  void Forget();
  void Paint();
  void PaintCell(std::size_t index);
  void PlaceCursor();
  void SetCursorShape(CursorShape shape);

  bool KeyReady();
  void WaitForInput(int timeoutMs);
  void ReadInput();
  [[noreturn]] void Quit(std::string_view line, int exitCode);

  std::string Encode(std::string_view text) const;
  std::string ConsoleColour(Attr attr, Attr normal) const;

  std::unique_ptr<TerminalSession> session_;
  KeyDecoder decoder_;
  bool utf8_;
  ColourScheme scheme_;
  std::vector<Cell> wanted_;  // the last frame given
  CursorState wantedCursor_;
  std::vector<Cell> shown_;  // what the terminal shows; worthless while !shownValid_
  bool shownValid_ = false;
  std::optional<CursorState> shownCursor_;
  bool tooSmall_ = false;
};

// --- Taking and handing back the terminal.

bool TerminalBackend::EnterFullScreen() {
  if (session_->Active()) return true;
  const bool comingBack = session_->Started();
  if (!session_->Enter()) return false;
  if (comingBack) {
    session_->FlushInput();  // keys typed for the child program are not ours
    decoder_.Clear();
  } else {
    SetUpColours();
  }
  session_->TakeResize();
  CheckSize();
  return true;
}

void TerminalBackend::LeaveFullScreen() {
  session_->Leave();
  tooSmall_ = false;
  Forget();
}

void TerminalBackend::LendToChild() {
  if (!session_->Active()) return;
  session_->Lend();
}

// The child may have written anywhere: everything is painted afresh, and what was typed
// for it is not ours.
void TerminalBackend::TakeBackFromChild() {
  if (!session_->Lent()) return;
  session_->TakeBack();
  session_->FlushInput();
  decoder_.Clear();
  Forget();
  clearok(curscr, TRUE);
  if (session_->TakeResize()) CheckSize();
}

void TerminalBackend::SetUpColours() {
  if (scheme_ == ColourScheme::None) return;
  const int foregrounds = scheme_ == ColourScheme::Sixteen ? 16 : 8;
  if (start_color() != OK || COLORS < foregrounds || COLOR_PAIRS < foregrounds * 8) {
    scheme_ = ColourScheme::None;
    return;
  }
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < foregrounds; ++foreground) {
      const short pair = PairOf(scheme_, foreground, background);
      if (pair != 0) init_pair(pair, CursesColour(foreground), kCursesColour[background]);
    }
  }
}

// --- Output: only what changed since the last frame.

void TerminalBackend::Present(const ScreenFrame& frame) {
  std::copy_n(frame.cells.begin(), std::min(frame.cells.size(), kCellCount), wanted_.begin());
  wantedCursor_ = frame.cursor;
  if (!session_->Active()) return;
  if (session_->TakeResize()) CheckSize();
  if (!tooSmall_) Paint();
}

void TerminalBackend::CheckSize() {
  const TerminalSize size = session_->SyncSize();
  tooSmall_ = size.cols < kScreenCols || size.rows < kScreenRows;
  Forget();
  clearok(curscr, TRUE);
  werase(stdscr);
  if (tooSmall_) {
    ShowTooSmall(size);
  } else {
    Paint();
  }
}

void TerminalBackend::ShowTooSmall(TerminalSize size) {
  const std::string message = "KorTools needs a window of at least " + std::to_string(kScreenCols) +
                              " x " + std::to_string(kScreenRows) + " characters (now " +
                              std::to_string(size.cols) + " x " + std::to_string(size.rows) +
                              ").\nEnlarge the window, or press Ctrl-\\ to quit.";
  wattrset(stdscr, A_NORMAL);
  mvwaddstr(stdscr, 0, 0, message.c_str());
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::Forget() {
  shownValid_ = false;
  shownCursor_.reset();
}

void TerminalBackend::Paint() {
  bool changed = false;
  for (std::size_t i = 0; i < kCellCount; ++i) {
    if (shownValid_ && shown_[i] == wanted_[i]) continue;
    PaintCell(i);
    shown_[i] = wanted_[i];
    changed = true;
  }
  shownValid_ = true;
  if (!changed && shownCursor_ == wantedCursor_) return;  // not one byte for the terminal
  PlaceCursor();
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::PaintCell(std::size_t index) {
  const Cell cell = wanted_[index];
  const CellLook look = LookOf(scheme_, cell.attr);
  const char32_t glyph =
      utf8_ ? Cp437ToUnicode(cell.ch) : static_cast<char32_t>(Cp437ToAscii(cell.ch));
  const wchar_t text[2] = {look.invisible ? L' ' : static_cast<wchar_t>(glyph), L'\0'};
  cchar_t styled{};
  setcchar(&styled, text, look.attrs, look.pair, nullptr);
  const int row = static_cast<int>(index / kScreenCols);
  const int col = static_cast<int>(index % kScreenCols);
  // The bottom right cell is stored although curses reports that the cursor cannot wrap.
  mvwadd_wch(stdscr, row, col, &styled);
}

void TerminalBackend::PlaceCursor() {
  if (!shownCursor_ || shownCursor_->shape != wantedCursor_.shape) {
    SetCursorShape(wantedCursor_.shape);
  }
  wmove(stdscr, wantedCursor_.row - 1, wantedCursor_.col - 1);
  shownCursor_ = wantedCursor_;
}

void TerminalBackend::SetCursorShape(CursorShape shape) {
  if (shape == CursorShape::Hidden) {
    curs_set(0);
    return;
  }
  const std::string& style = session_->Capabilities().cursorStyle;
  if (style.empty()) {
    curs_set(shape == CursorShape::Underline ? 1 : 2);
    return;
  }
  curs_set(1);
  session_->Send(Parameterised(style, CursorStyleNumber(shape)));
}

// --- Input: raw bytes from the terminal through the decoder.

bool TerminalBackend::WaitKey(int timeoutMs) {
  const std::int64_t start = NowMs();
  for (;;) {
    const std::int64_t now = NowMs();
    decoder_.Expire(now);
    if (KeyReady()) return true;
    std::int64_t wait = timeoutMs < 0 ? -1 : std::max<std::int64_t>(start + timeoutMs - now, 0);
    const bool lastLook = wait == 0;
    if (const auto deadline = decoder_.Deadline()) {
      const std::int64_t untilDeadline = std::max<std::int64_t>(*deadline - now, 0);
      wait = wait < 0 ? untilDeadline : std::min(wait, untilDeadline);
    }
    WaitForInput(static_cast<int>(std::min<std::int64_t>(wait, 60'000)));
    if (lastLook) {
      decoder_.Expire(NowMs());
      return KeyReady();
    }
  }
}

Key TerminalBackend::TakeKey() {
  while (!KeyReady()) WaitKey(-1);
  return *decoder_.TakeKey();
}

// While the window is too small every key is swallowed, but Ctrl-Break still ends the
// program.
bool TerminalBackend::KeyReady() {
  if (!tooSmall_) return decoder_.HasKey();
  while (const auto key = decoder_.TakeKey()) {
    if (*key == kKeyBreak) Quit("\xFE Program stopped by Ctrl-Break", kExitBreak);
  }
  return false;
}

void TerminalBackend::WaitForInput(int timeoutMs) {
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_->ResizeFd(), POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    Quit("\xFE Terminal input ended", kExitInputEnded);
  }
  if ((fds[1].revents & POLLIN) != 0 && session_->TakeResize() && session_->Active()) {
    CheckSize();
  }
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) ReadInput();
}

// The end of input, or a terminal that went away, ends the program rather than spinning.
void TerminalBackend::ReadInput() {
  char bytes[256];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    decoder_.Feed({bytes, static_cast<std::size_t>(count)}, NowMs());
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  Quit("\xFE Terminal input ended", kExitInputEnded);
}

void TerminalBackend::Quit(std::string_view line, int exitCode) {
  LeaveFullScreen();
  ConsoleOut(std::string(line) + "\r\n", kPlainAttr, kPlainAttr);
  std::exit(exitCode);
}

// --- Console output and sound.

void TerminalBackend::Tone(bool on, int) {
  if (!on) return;
  if (session_->Active()) {
    beep();
  } else {
    std::fputs("\a", stdout);
    std::fflush(stdout);
  }
}

std::string TerminalBackend::Encode(std::string_view text) const {
  if (utf8_) return Cp437ToUtf8(text);
  std::string out;
  for (char ch : text) out.push_back(Cp437ToAscii(static_cast<std::uint8_t>(ch)));
  return out;
}

// Empty for the normal attribute: the terminal's own colours. The background is set only
// where it differs from the normal one, so "keeping the background" keeps the terminal's.
std::string TerminalBackend::ConsoleColour(Attr attr, Attr normal) const {
  if (attr == normal) return {};
  const TerminalCapabilities& caps = session_->Capabilities();
  const bool sixteen = scheme_ == ColourScheme::Sixteen;
  std::string out = !sixteen && Bright(attr) ? caps.bold : std::string();
  if (scheme_ == ColourScheme::None) return out;
  const int foreground = sixteen ? Foreground(attr) : Foreground(attr) & 7;
  out += Parameterised(caps.foreground, CursesColour(foreground));
  if (Background(attr) != Background(normal)) {
    out += Parameterised(caps.background, kCursesColour[Background(attr)]);
  }
  return out;
}

// Line breaks pass through uncoloured, so a scrolled line never takes a background; the bell
// sounds through Tone and is not printed. Colours end with each run of text, so nothing is
// left set on the terminal when the program ends.
void TerminalBackend::ConsoleOut(std::string_view text, Attr attr, Attr normal) {
  if (session_->Active()) return;
  const std::string& reset = session_->Capabilities().resetAttributes;
  const std::string colour = ConsoleColour(attr, normal);
  std::string out = attr == normal ? reset : std::string();
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n' || text[i] == '\a') {
      if (text[i] != '\a') out.push_back(text[i]);
      ++i;
      continue;
    }
    const std::size_t end = std::min(text.find_first_of("\r\n\a", i), text.size());
    out += colour + Encode(text.substr(i, end - i));
    if (!colour.empty()) out += reset;
    i = end;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
}

}  // namespace

std::unique_ptr<ScreenBackend> CreateTerminalBackend(std::string& whyNot) {
  const char* locale = std::setlocale(LC_CTYPE, nullptr);
  if (locale == nullptr || std::strcmp(locale, "C") == 0) std::setlocale(LC_ALL, "");
  std::unique_ptr<TerminalSession> session = TerminalSession::Open(whyNot);
  if (!session) return nullptr;
  std::optional<std::vector<KeySequence>> keys = KeyMapForTerminal(session->Capabilities().name);
  if (!keys) {
    whyNot = "KorTools needs a terminal: its key sequences cannot be read";
    return nullptr;
  }
  return std::make_unique<TerminalBackend>(std::move(session), std::move(*keys), LocaleIsUtf8());
}

}  // namespace kor
