#include "ui/terminal/terminal_backend.h"
#include "sys/exit_codes.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "ui/screen/cp437.h"
#include "ui/terminal/cell_look.h"
#include "ui/terminal/frame_updates.h"
#include "ui/terminal/glyph_set.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/key_map.h"
#include "ui/terminal/locale_encoding.h"
#include "ui/terminal/mouse_tracker.h"
#include "ui/terminal/real_terminal.h"
#include "ui/terminal/terminal_painter.h"
#include "ui/terminal/terminal_session.h"
#include "ui/terminal/too_small_notice.h"

#include <curses.h>
#include <term.h>

namespace kor {
namespace {

constexpr std::size_t kCellCount = std::size_t{kScreenCols} * std::size_t{kScreenRows};
constexpr Attr kPlainAttr = 0x07;
constexpr int kCursorReportWaitMs = 200;
// How often a program behind another job looks whether it is in front again.
constexpr int kBehindLookMs = 250;

// Poll waits in real time, so the decoder's timing is measured in real time too.
std::int64_t NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::size_t CellIndex(int row, int col) {
  const int index = row * kScreenCols + col;
  return static_cast<std::size_t>(index);
}

// ESCDELAY, in milliseconds as ncurses programs take it, for a link that brings a sequence's
// bytes slowly; the decoder's own wait when it is unset or no number.
int EscapeWaitMs() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr) return KeyDecoder::kSequenceWaitMs;
  const char* const end = text + std::strlen(text);
  int ms = 0;
  const auto [stop, error] = std::from_chars(text, end, ms);
  if (error != std::errc{} || stop != end || stop == text || ms < 0) {
    return KeyDecoder::kSequenceWaitMs;
  }
  return ms;
}

ColourScheme SchemeOf(const TerminalCapabilities& caps) {
  const char* noColour = std::getenv("NO_COLOR");
  return ChooseScheme(caps.colours, caps.colourPairs, noColour != nullptr && *noColour != '\0');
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
  return Padded(tiparm(capability.c_str(), value));
}

std::string PaddedCode(const char* name) {
  return Padded(TerminfoString(name).c_str());
}

std::function<std::string(int)> OneParameter(const char* name) {
  std::string code = TerminfoString(name);
  if (code.empty()) return {};
  return [code](int value) { return Padded(tiparm(code.c_str(), value)); };
}

// Read once curses has set up the terminal. The line-drawing set only where glyphs use it.
TerminalCodes CodesOfTerminal(const TerminalCapabilities& caps, bool lineDrawing) {
  const std::string cup = TerminfoString("cup");
  const auto used = [lineDrawing](const std::string& code) {
    return lineDrawing ? code : std::string();
  };
  return {
      .reset = PaddedCode("sgr0"),
      .defaultColours = PaddedCode("op"),
      .bold = PaddedCode("bold"),
      .blink = PaddedCode("blink"),
      .reverse = PaddedCode("rev"),
      .underline = PaddedCode("smul"),
      .clear = PaddedCode("clear"),
      .hideCursor = PaddedCode("civis"),
      .showCursor = PaddedCode("cnorm"),
      .carriageReturn = PaddedCode("cr"),
      .moveTo = [cup](int row, int col) { return Padded(tiparm(cup.c_str(), row, col)); },
      .moveToColumn = OneParameter("hpa"),
      .moveRight = OneParameter("cuf"),
      .foreground = OneParameter("setaf"),
      .background = OneParameter("setab"),
      .enableLineDrawing = used(caps.enableLineDrawing),
      .lineDrawingOn = used(caps.lineDrawingCharacters),
      .lineDrawingOff = used(caps.plainCharacters),
  };
}

CharacterGlyphs GlyphsFor(const TerminalCapabilities& caps) {
  const bool hasLineDrawing = !caps.lineDrawingCharacters.empty() && !caps.plainCharacters.empty();
  return {LocaleEncoder(), hasLineDrawing ? caps.lineDrawingSet : std::string()};
}

bool DrawsLines(const GlyphSet& glyphs) {
  return std::any_of(glyphs.begin(), glyphs.end(), [](const Glyph& g) { return g.lineDrawing; });
}

class TerminalBackend;
TerminalBackend* realTerminal = nullptr;  // the one there is, while it is in the full screen

class TerminalBackend final : public ScreenBackend, public RealTerminal {
 public:
  TerminalBackend(std::unique_ptr<TerminalSession> session, std::vector<KeySequence> keys,
                  bool utf8)
      : session_(std::move(session)),
        decoder_(std::move(keys), utf8, EscapeWaitMs(), LocaleSingleBytes()),
        utf8_(utf8),
        characters_(GlyphsFor(session_->Capabilities())),
        glyphs_(BuildGlyphSet(characters_)),
        scheme_(SchemeOf(session_->Capabilities())),
        wanted_(kCellCount),
        shown_(kCellCount) {}

  DisplayKind Display() const override {
    return scheme_ == ColourScheme::None ? DisplayKind::Monochrome : DisplayKind::Colour;
  }

  void Present(const ScreenFrame& frame) override;
  bool WaitKey(int timeoutMs) override;
  BackendInput TakeInput() override;
  bool StartMouse() override;
  void PassThroughNotice(std::span<const Key> keys, std::string_view leave) override;
  void Tone(bool on, int hertz) override;
  void ConsoleOut(std::string_view text, Attr attr, Attr normal) override;
  bool EnterFullScreen() override;
  void LeaveFullScreen() override;
  bool FullScreen() const override { return session_->Active(); }
  void LendToChild() override;
  void TakeBackFromChild() override;
  void HoldForKey(std::string_view line) override;
  void Repaint() override;

  TerminalSession& Session() override { return *session_; }
  TerminalPainter& Painter() override { return *painter_; }
  ColourDepth Colours() const override;
  bool Utf8() const override { return utf8_; }
  const CharacterGlyphs& Glyphs() const override { return characters_; }
  void HostBegins() override;
  void HostEnds() override;
  TerminalSize Size() override { return session_->SyncSize(); }

 private:
  void CheckSize();
  void AfterChild();
  void ShowTooSmall(TerminalSize size);
  void Forget();
  void Paint();
  void ClearScreen();
  void PaintRow(int row);
  void PaintCell(int row, int col);
  void PlaceCursor();
  void SetCursorShape(CursorShape shape);
  void Flush();
  void HandOver();
  void TakeSignals();
  bool Behind();
  void WaitBehind(int timeoutMs);

  bool KeyReady();
  void CollectInput();
  void ForgetInput();
  void SettleWaitingBytes(std::int64_t now, std::int64_t listeningSince);
  void WaitForInput(int timeoutMs);
  void ReadInput();
  void Feed(std::string_view bytes);
  void AwaitCursorReport();
  [[noreturn]] void Quit(std::string_view line, int exitCode);

  std::string Encode(std::string_view text) const;
  std::string ConsoleColour(Attr attr, Attr normal) const;

  std::unique_ptr<TerminalSession> session_;
  KeyDecoder decoder_;
  MouseTracker mouse_;
  std::deque<BackendInput> ready_;  // decoded keys and mouse events, in order
  bool utf8_;
  CharacterGlyphs characters_;
  GlyphSet glyphs_;  // the code page's, from characters_
  ColourScheme scheme_;
  std::vector<Cell> wanted_;  // the last frame given
  CursorState wantedCursor_;
  std::vector<Cell> shown_;  // what the terminal shows; worthless while !shownValid_
  bool shownValid_ = false;
  std::optional<CursorState> shownCursor_;
  bool tooSmall_ = false;
  std::vector<Key> noticeKeys_;  // reach the program through the too-small notice
  std::string noticeLeave_;
  bool behind_ = false;   // behind another job since the terminal was last painted
  bool hosting_ = false;  // the host paints the terminal, and keys read meanwhile are its
  std::optional<TerminalPainter> painter_;  // made once curses knows the terminal
  // Where the screen's top left cell lies on a larger terminal, counted from 0.
  int originRow_ = 0;
  int originCol_ = 0;
  bool fillsScreen_ = false;      // exactly as large as the screen
  bool backColourErase_ = false;  // a clear paints the background colour set
};

// --- Taking and handing back the terminal.

bool TerminalBackend::EnterFullScreen() {
  if (session_->Active()) return true;
  const bool comingBack = session_->Started();
  if (!session_->Enter()) return false;
  if (comingBack) {
    session_->FlushInput();  // keys typed for the child program are not ours
    ForgetInput();
  } else {
    AwaitCursorReport();
    painter_.emplace(CodesOfTerminal(session_->Capabilities(), DrawsLines(glyphs_)));
    backColourErase_ = tigetflag("bce") > 0;
  }
  doupdate();  // curses switches to the alternate screen on its first update
  session_->ScreenTaken();
  session_->TakeEvents();
  CheckSize();
  realTerminal = this;
  return true;
}

void TerminalBackend::LeaveFullScreen() {
  realTerminal = nullptr;
  if (session_->Active() && !session_->Lent()) HandOver();
  session_->Leave();
  tooSmall_ = false;
  Forget();
}

void TerminalBackend::LendToChild() {
  if (!session_->Active()) return;
  HandOver();
  session_->Lend();
}

// Whoever writes next starts from plain text and a visible cursor of the terminal's own
// shape.
void TerminalBackend::HandOver() {
  painter_->SetPen(Pen{});
  painter_->SetLineDrawing(false);
  painter_->ShowCursor(true);
  painter_->Send(session_->Capabilities().cursorStyleReset);
  shownCursor_.reset();
  Flush();
}

// The child may have written anywhere: everything is painted afresh, and what was typed
// for it is not ours.
void TerminalBackend::TakeBackFromChild() {
  if (!session_->Lent()) return;
  session_->TakeBack();
  AfterChild();
}

ColourDepth TerminalBackend::Colours() const {
  switch (scheme_) {
    case ColourScheme::None:
      return ColourDepth::None;
    case ColourScheme::Eight:
      return ColourDepth::Eight;
    case ColourScheme::Sixteen:
      break;
  }
  const int colours = session_->Capabilities().colours;
  if (colours >= 1 << 24) return ColourDepth::Direct;
  return colours >= 256 ? ColourDepth::Palette256 : ColourDepth::Sixteen;
}

void TerminalBackend::HostBegins() {
  hosting_ = true;
  session_->HoldMouse(true);
  HandOver();
  Forget();
}

void TerminalBackend::HostEnds() {
  hosting_ = false;
  session_->HoldMouse(false);
  AfterChild();
}

// What was typed for the child is not ours. Whatever happened meanwhile (resizes, a stop)
// has been seen to, with no signal for it where a job-control shell had the foreground: the
// cell screen is painted afresh for the size there is now.
void TerminalBackend::AfterChild() {
  session_->FlushInput();
  ForgetInput();
  session_->TakeEvents();
  CheckSize();
}

// For the size there is now, as after a resize: the picture, or the too-small notice.
void TerminalBackend::Repaint() {
  if (session_->Active() && !session_->Lent()) CheckSize();
}

void TerminalBackend::HoldForKey(std::string_view line) {
  if (!session_->Lent()) return;
  // Dropped before the line shows, so that no key typed once it is there is lost.
  session_->FlushInput();
  ForgetInput();
  session_->BorrowInput();
  session_->Send(session_->Capabilities().resetAttributes + "\r\n" + std::string(line));
  TakeInput();
  session_->ReturnInput();
}

// A resize, a continue after a stop, or coming to the front again (the shell or the job in
// front may have changed anything) paints the whole screen again.
void TerminalBackend::TakeSignals() {
  const TerminalEvents events = session_->TakeEvents();
  if (!session_->Active() || session_->Lent()) return;
  if (!session_->InForeground()) {
    behind_ = true;
    return;
  }
  const bool again = events.continued || std::exchange(behind_, false);
  if (again) session_->Reassert();
  if (again || events.resized) CheckSize();
}

// Behind another job the terminal is that job's: nothing is written to it or read from it.
// TakeSignals notices the way back.
bool TerminalBackend::Behind() {
  if (session_->Active() && !session_->Lent() && !session_->InForeground()) behind_ = true;
  return behind_;
}

// Only the signals are waited for, and the front looked at now and then: a shell's fg need
// not continue a job that runs.
void TerminalBackend::WaitBehind(int timeoutMs) {
  pollfd events{session_->EventFd(), POLLIN, 0};
  poll(&events, 1, timeoutMs < 0 ? kBehindLookMs : std::min(timeoutMs, kBehindLookMs));
  TakeSignals();
}

// --- Output: only what changed since the last frame.

void TerminalBackend::Present(const ScreenFrame& frame) {
  std::copy_n(frame.cells.begin(), std::min(frame.cells.size(), kCellCount), wanted_.begin());
  wantedCursor_ = frame.cursor;
  if (!session_->Active()) return;
  TakeSignals();
  if (!tooSmall_ && !behind_ && !hosting_) Paint();
}

// A larger terminal shows the screen in its middle, the rest in the terminal's own colours.
void TerminalBackend::CheckSize() {
  if (hosting_) return;  // HostEnds sees to it
  const TerminalSize size = session_->SyncSize();
  tooSmall_ = size.cols < kScreenCols || size.rows < kScreenRows;
  originRow_ = std::max(size.rows - kScreenRows, 0) / 2;
  originCol_ = std::max(size.cols - kScreenCols, 0) / 2;
  fillsScreen_ = size.cols == kScreenCols && size.rows == kScreenRows;
  painter_->SetWidth(size.cols);
  Forget();
  if (tooSmall_) {
    ShowTooSmall(size);
  } else {
    Paint();
  }
}

void TerminalBackend::ShowTooSmall(TerminalSize size) {
  const std::string text =
      TooSmallNoticeText(size.cols, size.rows, noticeLeave_.empty() ? "Ctrl-\\" : noticeLeave_);
  const std::vector<std::string> notice = BreakIntoLines(text, size.cols);
  painter_->Clear();
  painter_->SetLineDrawing(false);
  for (int row = 0; row < std::min(static_cast<int>(notice.size()), size.rows); ++row) {
    painter_->MoveTo(row, 0);
    for (const char ch : notice[static_cast<std::size_t>(row)]) painter_->Write({&ch, 1});
  }
  painter_->ShowCursor(false);
  Flush();
  painter_->Forget();
}

void TerminalBackend::Forget() {
  shownValid_ = false;
  shownCursor_.reset();
  if (painter_) painter_->Forget();
}

void TerminalBackend::Paint() {
  if (!shownValid_) ClearScreen();
  for (int row = 0; row < kScreenRows; ++row) PaintRow(row);
  shownValid_ = true;
  PlaceCursor();  // back where it belongs after the writes
  Flush();        // nothing at all when nothing changed
}

// Where the terminal erases in a background colour and the screen fills it, the clear
// paints the commonest blank of the frame, and those cells need nothing more.
void TerminalBackend::ClearScreen() {
  const std::optional<Attr> blank =
      fillsScreen_ && backColourErase_ ? BlankToClearWith(wanted_, scheme_) : std::nullopt;
  if (!blank) {
    painter_->Clear();
    return;
  }
  painter_->Clear(LookOf(scheme_, *blank).pen);
  std::fill(shown_.begin(), shown_.end(), Cell{' ', *blank});
  shownValid_ = true;
}

void TerminalBackend::PaintRow(int row) {
  const std::span<const Cell> wanted(&wanted_[CellIndex(row, 0)], kScreenCols);
  int last = -1;  // the last column written in this row
  for (int col = 0; col < kScreenCols; ++col) {
    if (shownValid_ && shown_[CellIndex(row, col)] == wanted[static_cast<std::size_t>(col)]) {
      continue;
    }
    const bool skipped = last >= 0 && col > last + 1;
    if (skipped &&
        RewritesGap(wanted, last, col, painter_->MoveCost(originRow_ + row, originCol_ + col))) {
      for (int gap = last + 1; gap < col; ++gap) PaintCell(row, gap);
    }
    PaintCell(row, col);
    shown_[CellIndex(row, col)] = wanted[static_cast<std::size_t>(col)];
    last = col;
  }
}

void TerminalBackend::PaintCell(int row, int col) {
  const Cell cell = wanted_[CellIndex(row, col)];
  const CellLook look = LookOf(scheme_, cell.attr);
  painter_->MoveTo(originRow_ + row, originCol_ + col);
  painter_->SetPen(look.pen);
  const Glyph& glyph = look.invisible ? glyphs_[' '] : glyphs_[cell.ch];
  painter_->SetLineDrawing(glyph.lineDrawing);
  painter_->Write(glyph.bytes);
}

// Hidden or not, the terminal's cursor ends each update where the screen's is: screen readers
// and braille displays follow it either way.
void TerminalBackend::PlaceCursor() {
  const bool visible = wantedCursor_.shape != CursorShape::Hidden;
  if (!visible) painter_->ShowCursor(false);
  const int row = std::clamp(wantedCursor_.row, 1, kScreenRows);
  const int col = std::clamp(wantedCursor_.col, 1, kScreenCols);
  painter_->MoveTo(originRow_ + row - 1, originCol_ + col - 1);
  if (visible) {
    painter_->ShowCursor(true);
    if (!shownCursor_ || shownCursor_->shape != wantedCursor_.shape) {
      SetCursorShape(wantedCursor_.shape);
    }
  }
  shownCursor_ = wantedCursor_;
}

void TerminalBackend::SetCursorShape(CursorShape shape) {
  const TerminalCapabilities& caps = session_->Capabilities();
  if (!caps.cursorStyle.empty()) {
    painter_->Send(Parameterised(caps.cursorStyle, CursorStyleNumber(shape)));
  } else if (shape == CursorShape::Underline) {
    painter_->Send(PaddedCode("cnorm"));
  } else {
    painter_->Send(PaddedCode("cvvis"));
  }
}

void TerminalBackend::Flush() {
  session_->Send(painter_->Take());
}

// --- Input: raw bytes from the terminal through the decoder.

bool TerminalBackend::WaitKey(int timeoutMs) {
  const std::int64_t start = NowMs();
  for (;;) {
    const std::int64_t now = NowMs();
    SettleWaitingBytes(now, start);
    if (KeyReady()) return true;
    std::int64_t wait = timeoutMs < 0 ? -1 : std::max<std::int64_t>(start + timeoutMs - now, 0);
    const bool lastLook = wait == 0;
    if (const auto deadline = decoder_.Deadline(start)) {
      const std::int64_t untilDeadline = std::max<std::int64_t>(*deadline - now, 0);
      wait = wait < 0 ? untilDeadline : std::min(wait, untilDeadline);
    }
    WaitForInput(static_cast<int>(std::min<std::int64_t>(wait, 60'000)));
    if (lastLook) {
      SettleWaitingBytes(NowMs(), start);
      return KeyReady();
    }
  }
}

// A sequence cut by the end of a read, or left while the program was busy writing to a slow
// terminal, goes on with the bytes that have come since: only the terminal's silence while the
// program listens (since listeningSince) may turn its start into Esc or letters.
void TerminalBackend::SettleWaitingBytes(std::int64_t now, std::int64_t listeningSince) {
  if (!decoder_.Deadline()) return;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  while (decoder_.Deadline() && !Behind() && poll(&input, 1, 0) > 0 &&
         (input.revents & POLLIN) != 0) {
    ReadInput();
  }
  decoder_.Expire(now, listeningSince);
}

BackendInput TerminalBackend::TakeInput() {
  while (!KeyReady()) WaitKey(-1);
  const BackendInput input = ready_.front();
  ready_.pop_front();
  return input;
}

bool TerminalBackend::StartMouse() {
  if (!session_->StartMouse()) return false;
  decoder_.DecodeMouse(true);
  return true;
}

// While the window is too small every key and click is swallowed but the keys let through,
// and Ctrl-Break still ends the program.
bool TerminalBackend::KeyReady() {
  CollectInput();
  if (!tooSmall_) return !ready_.empty();
  std::erase_if(ready_, [this](const BackendInput& input) {
    if (input == BackendInput{kKeyBreak}) Quit(kBreakLine, kExitBreak);
    const Key* key = std::get_if<Key>(&input);
    return key == nullptr || std::ranges::find(noticeKeys_, *key) == noticeKeys_.end();
  });
  return !ready_.empty();
}

void TerminalBackend::PassThroughNotice(std::span<const Key> keys, std::string_view leave) {
  noticeKeys_.assign(keys.begin(), keys.end());
  noticeLeave_ = leave;
  if (tooSmall_ && session_->Active() && !session_->Lent() && !behind_) CheckSize();
}

// A mouse report counts where it tells of a button or the wheel, at a place on the screen
// as it lies on the terminal now.
void TerminalBackend::CollectInput() {
  while (const auto input = decoder_.TakeInput()) {
    if (const Key* key = std::get_if<Key>(&*input)) {
      ready_.push_back(*key);
    } else if (const auto event =
                   mouse_.Event(std::get<MouseReport>(*input), originCol_, originRow_)) {
      ready_.push_back(*event);
    }
  }
}

void TerminalBackend::ForgetInput() {
  decoder_.Clear();
  ready_.clear();
  mouse_.Reset();
}

void TerminalBackend::WaitForInput(int timeoutMs) {
  if (Behind()) {
    WaitBehind(timeoutMs);
    return;
  }
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {session_->EventFd(), POLLIN, 0}};
  if (poll(fds, 2, timeoutMs) < 0) {
    if (errno == EINTR || errno == EAGAIN) return;
    Quit(kInputEndedLine, kExitInputEnded);
  }
  if ((fds[1].revents & POLLIN) != 0) TakeSignals();
  if (behind_) return;
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) ReadInput();
}

// The end of input, or a terminal that went away, ends the program rather than spinning.
void TerminalBackend::ReadInput() {
  char bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    Feed({bytes, static_cast<std::size_t>(count)});
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  Quit(kInputEndedLine, kExitInputEnded);
}

void TerminalBackend::Feed(std::string_view bytes) {
  decoder_.Feed(bytes, NowMs());
  if (const auto report = decoder_.TakeCursorReport()) {
    session_->CursorReported(report->row, report->col);
  }
}

// The answer to the cursor position request, asked as the full screen is first taken, is
// read before anything else can happen (a stop, the end), so that no shell reads it as typed
// text; keys typed meanwhile are kept. A terminal that does not answer holds up the start
// only a little, and a late answer is still taken as it comes.
void TerminalBackend::AwaitCursorReport() {
  const std::int64_t deadline = NowMs() + kCursorReportWaitMs;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  for (std::int64_t now = NowMs(); session_->AwaitingCursorReport() && now < deadline;
       now = NowMs()) {
    if (poll(&input, 1, static_cast<int>(deadline - now)) <= 0) return;
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count <= 0) return;
    Feed({bytes, static_cast<std::size_t>(count)});
  }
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
    if (!Behind()) beep();
  } else {
    std::fputs("\a", stdout);
    std::fflush(stdout);
  }
}

// The line-drawing set is switched on for its glyphs (enabled first, as some terminals need)
// and off again at the end.
std::string TerminalBackend::Encode(std::string_view text) const {
  const TerminalCapabilities& caps = session_->Capabilities();
  std::string out;
  bool lineDrawing = false;
  bool enabled = false;
  for (char ch : text) {
    const Glyph& glyph = glyphs_[static_cast<std::uint8_t>(ch)];
    if (glyph.lineDrawing != lineDrawing) {
      if (!enabled) out += caps.enableLineDrawing;
      enabled = true;
      lineDrawing = glyph.lineDrawing;
      out += lineDrawing ? caps.lineDrawingCharacters : caps.plainCharacters;
    }
    out += glyph.bytes;
  }
  if (lineDrawing) out += caps.plainCharacters;
  return out;
}

// Empty for the normal attribute: the terminal's own colours. Any other attribute is written
// with its background too, as a PC screen shows it, so that bright white stays legible on a
// terminal with a light background.
std::string TerminalBackend::ConsoleColour(Attr attr, Attr normal) const {
  if (attr == normal) return {};
  const TerminalCapabilities& caps = session_->Capabilities();
  const bool sixteen = scheme_ == ColourScheme::Sixteen;
  std::string out = !sixteen && Bright(attr) ? caps.bold : std::string();
  if (scheme_ == ColourScheme::None) return out;
  const int foreground = sixteen ? Foreground(attr) : Foreground(attr) & 7;
  out += Parameterised(caps.foreground, TerminalColour(foreground));
  out += Parameterised(caps.background, TerminalColour(Background(attr)));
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
  session_->WriteConsole(out);
}

}  // namespace

RealTerminal* TheRealTerminal() {
  return realTerminal;
}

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
