#include "ui/terminal/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>
#include <vector>

#include "sys/fatal_cleanup.h"
#include "sys/out_of_memory.h"
#include "sys/program_runner.h"
#include "sys/signals_ignored.h"
#include "ui/terminal/key_map.h"

#include <curses.h>
#include <term.h>

namespace kor {
namespace {

// What the signal handlers and the exit handler may touch: prepared before the terminal is
// taken, read without locks or allocation.
struct EmergencyState {
  volatile std::sig_atomic_t armed = 0;  // in the full screen, lent or not
  volatile std::sig_atomic_t lent = 0;   // a child has the terminal
  std::array<char, 1024> reset{};
  std::size_t resetLength = 0;
  // Leaving the alternate screen puts back the cursor saved on entering it: not before then.
  std::size_t resetBeforeScreen = 0;
  volatile std::sig_atomic_t screenTaken = 0;
  termios shellModes{};
  termios programModes{};
  int eventRead = -1;
  int eventWrite = -1;
  bool keyboardSignalsOurs = false;               // SIGINT and SIGQUIT were not ignored at start
  volatile std::sig_atomic_t consoleMidLine = 0;  // the console's last line is not ended
  TerminalSession* session = nullptr;
};

EmergencyState emergency;

constexpr char kResized = 'r';
constexpr char kContinued = 'c';

// Every signal whose default action ends the process. A save ignores SIGXFSZ while it writes,
// so that a file too large is a failed write there, not an end.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGSEGV,   SIGBUS,
                                  SIGFPE,  SIGILL,    SIGABRT, SIGXCPU, SIGXFSZ,   SIGPIPE,
                                  SIGALRM, SIGUSR1,   SIGUSR2, SIGTRAP, SIGVTALRM, SIGPROF,
                                  SIGSYS,  SIGSTKFLT, SIGIO,   SIGPWR};
constexpr int kKeyboardSignals[] = {SIGINT, SIGQUIT};

// Mouse reports (X10, normal, button and any-event tracking; the UTF-8, SGR and urxvt
// forms), focus events and bracketed paste: a child may leave any of them on.
constexpr std::string_view kUnusedModesOff =
    "\x1b[?9l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l"
    "\x1b[?1004l\x1b[?2004l";

// Button-event tracking; of the coordinate forms the last one the terminal knows wins, so SGR
// goes last. Off in the other order.
constexpr std::string_view kButtonTracking = "\x1b[?1000h\x1b[?1002h";
constexpr std::string_view kCoordinatesOn = "\x1b[?1015h\x1b[?1006h";
// Off with all motion too, which a hosted child may have had.
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1015l\x1b[?1003l\x1b[?1002l\x1b[?1000l";

std::string NeedsTerminal(std::string_view why) {
  return "KorTools needs a terminal: " + std::string(why);
}

void WriteAll(const char* bytes, std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t count = write(STDOUT_FILENO, bytes + done, length - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return;  // nothing more to do for a terminal that is gone
    done += static_cast<std::size_t>(count);
  }
}

void SetHandler(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signalNumber, &action, nullptr);
}

bool Ignored(int signalNumber) {
  struct sigaction current {};
  sigaction(signalNumber, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

// A signal ignored at start stays ignored (SIGHUP under nohup, SIGINT in the background).
void Handle(int signalNumber, void (*handler)(int)) {
  if (!Ignored(signalNumber)) SetHandler(signalNumber, handler);
}

// A terminal without job control (no foreground group to ask about) is ours alone.
bool InFront() {
  const pid_t front = tcgetpgrp(STDIN_FILENO);
  return front < 0 || front == getpgrp();
}

// Only async-signal-safe calls: the prebuilt reset string and the shell's modes. From the
// background nothing: the terminal belongs to the job in front, and touching its modes would
// stop us.
void GiveTheShellItsTerminal() {
  if (!InFront()) return;
  WriteAll(emergency.reset.data(),
           emergency.screenTaken ? emergency.resetLength : emergency.resetBeforeScreen);
  tcsetattr(STDIN_FILENO, TCSANOW, &emergency.shellModes);
}

void RestoreInHaste() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  GiveTheShellItsTerminal();
}

// A line of its own for the last word, after whatever the console was in the middle of.
void ReadyForALastLine() {
  RestoreInHaste();
  if (emergency.consoleMidLine) WriteAll("\r\n", 2);
}

void OnEndingSignal(int signalNumber) {
  RunFatalCleanups();  // a save the signal cuts short, for one
  RestoreInHaste();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void Tell(char event) {
  const int savedErrno = errno;
  if (write(emergency.eventWrite, &event, 1) < 0) {
    // The pipe is full: the main loop has plenty to look at already.
  }
  errno = savedErrno;
}

void OnResize(int) {
  Tell(kResized);
}

// A stop in the full screen gives the shell a usable terminal first; a stop while a child
// has the terminal leaves the child's modes as they are, and waits for the child to stop too:
// the shell takes the terminal as soon as we stop, and a child still running would read what
// is typed to the shell.
void OnStop(int) {
  const int savedErrno = errno;
  if (emergency.armed && !emergency.lent) GiveTheShellItsTerminal();
  if (emergency.lent) WaitUntilTheChildStops();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  std::raise(SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);  // the stop happens here
  SetHandler(SIGTSTP, OnStop);
  errno = savedErrno;
}

// Raw input at once, so no key typed before the repaint is echoed or cooked; the main loop
// puts back the rest and paints. Not while in the background: the terminal is not ours then.
void OnContinue(int) {
  if (!emergency.armed || emergency.lent) return;
  const int savedErrno = errno;
  if (InFront()) {
    tcsetattr(STDIN_FILENO, TCSANOW, &emergency.programModes);
    Tell(kContinued);
  }
  errno = savedErrno;
}

void LeaveAtExit() {
  if (emergency.session) emergency.session->Leave();
}

// Once, and before curses starts, so that curses leaves these signals to us.
bool InstallHandlers() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  emergency.eventRead = fds[0];
  emergency.eventWrite = fds[1];
  emergency.keyboardSignalsOurs = !Ignored(SIGINT) && !Ignored(SIGQUIT);
  for (int signalNumber : kEndingSignals) Handle(signalNumber, OnEndingSignal);
  for (int signalNumber = SIGRTMIN; signalNumber <= SIGRTMAX; ++signalNumber) {
    Handle(signalNumber, OnEndingSignal);
  }
  Handle(SIGWINCH, OnResize);
  Handle(SIGTSTP, OnStop);
  Handle(SIGCONT, OnContinue);
  std::atexit(LeaveAtExit);
  return true;
}

// While a child has the terminal, Ctrl-C and Ctrl-\ are its own.
void KeyboardSignals(void (*handler)(int)) {
  if (!emergency.keyboardSignalsOurs) return;
  for (int signalNumber : kKeyboardSignals) SetHandler(signalNumber, handler);
}

void ClearBits(tcflag_t& flags, tcflag_t bits) {
  flags &= ~bits;
}

// Every key reaches the program as bytes: Ctrl-C, Ctrl-\, Ctrl-Z, Ctrl-Q and Ctrl-S too, and
// Enter (^M) stays apart from Ctrl-Enter (^J).
void SetRawModes() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  ClearBits(modes.c_iflag, ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK);
  ClearBits(modes.c_lflag, ICANON | ECHO | ISIG | IEXTEN);
  modes.c_cflag |= CS8;
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  emergency.programModes = modes;
}

int Number(const char* name) {
  return std::max(tigetnum(name), 0);
}

std::string PaddedString(const char* name) {
  return Padded(TerminfoString(name).c_str());
}

TerminalCapabilities ReadCapabilities(std::string name) {
  TerminalCapabilities caps;
  caps.name = std::move(name);
  caps.colours = Number("colors");
  caps.colourPairs = Number("pairs");
  caps.resetAttributes = PaddedString("sgr0");
  caps.bold = PaddedString("bold");
  caps.foreground = TerminfoString("setaf");
  caps.background = TerminfoString("setab");
  caps.keypadOn = PaddedString("smkx");
  caps.keypadOff = PaddedString("rmkx");
  caps.cursorStyle = TerminfoString("Ss");
  // Shape 0 is the terminal's own default, a user's blinking bar too; Se would be a steady
  // block on xterm and tmux.
  if (!caps.cursorStyle.empty())
    caps.cursorStyleReset = Padded(tiparm(caps.cursorStyle.c_str(), 0));
  caps.cursorNormal = PaddedString("cnorm");
  caps.enterAlternateScreen = PaddedString("smcup");
  caps.leaveAlternateScreen = PaddedString("rmcup");
  caps.autowrapOn = PaddedString("smam");
  caps.insertOff = PaddedString("rmir");
  caps.scrollRegion = TerminfoString("csr");
  caps.plainCharacters = PaddedString("rmacs");
  caps.lineDrawingCharacters = PaddedString("smacs");
  caps.enableLineDrawing = PaddedString("enacs");
  caps.lineDrawingSet = TerminfoString("acsc");
  caps.clearScreen = PaddedString("clear");
  caps.clearToEnd = PaddedString("ed");
  caps.cursorAddress = TerminfoString("cup");
  if (TerminfoString("u7") == "\x1b[6n") caps.askCursor = PaddedString("u7");
  caps.decModes = TerminfoString("cup").starts_with("\x1b[");
  caps.mouse = caps.decModes && !TerminfoString("kmous").empty() && !caps.name.starts_with("linux");
  // screen and tmux have no smam, and no terminal names origin mode; a child may leave both.
  // Their rmacs shifts back to G0 but leaves it as a child designated it.
  if (caps.decModes) {
    if (caps.autowrapOn.empty()) caps.autowrapOn = "\x1b[?7h";
    caps.originOff = "\x1b[?6l";
    if (caps.plainCharacters.find("\x1b(B") == std::string::npos) caps.plainCharacters += "\x1b(B";
  }
  return caps;
}

// The modes are set on the input's terminal and the screen is drawn on the output's: on two
// terminals neither could be given back as it was.
bool OneTerminal() {
  struct stat input {};
  struct stat output {};
  return fstat(STDIN_FILENO, &input) == 0 && fstat(STDOUT_FILENO, &output) == 0 &&
         input.st_rdev == output.st_rdev;
}

// tputs hands its bytes to a function without context, one at a time.
std::string* paddedTarget = nullptr;

int AppendPadded(int byte) {
  paddedTarget->push_back(static_cast<char>(byte));
  return byte;
}

}  // namespace

std::string Padded(const char* code) {
  std::string out;
  if (code == nullptr || *code == '\0') return out;
  paddedTarget = &out;
  tputs(code, 1, AppendPadded);
  paddedTarget = nullptr;
  return out;
}

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& whyNot) {
  const char* term = std::getenv("TERM");
  if (!isatty(STDIN_FILENO)) {
    whyNot = NeedsTerminal("standard input is not a terminal");
  } else if (!isatty(STDOUT_FILENO)) {
    whyNot = NeedsTerminal("standard output is not a terminal");
  } else if (!OneTerminal()) {
    whyNot = NeedsTerminal("standard input and output are different terminals");
  } else if (term == nullptr || *term == '\0') {
    whyNot = NeedsTerminal("TERM is not set");
  } else {
    return OpenTerminal(term, whyNot);
  }
  return nullptr;
}

// setupterm with a status out-parameter never prints or exits.
std::unique_ptr<TerminalSession> TerminalSession::OpenTerminal(const std::string& name,
                                                               std::string& whyNot) {
  int status = 0;
  use_extended_names(TRUE);
  if (setupterm(name.c_str(), STDOUT_FILENO, &status) != OK) {
    whyNot = NeedsTerminal(status == -1 ? "the terminfo database is missing"
                                        : "terminal type '" + name + "' is unknown");
    return nullptr;
  }
  TerminalCapabilities caps = ReadCapabilities(name);
  const bool canMoveCursor = !TerminfoString("cup").empty();
  del_curterm(set_curterm(nullptr));
  if (!canMoveCursor) {
    whyNot = NeedsTerminal("terminal type '" + name + "' cannot move the cursor");
    return nullptr;
  }
  return std::make_unique<TerminalSession>(std::move(caps));
}

TerminalSession::TerminalSession(TerminalCapabilities capabilities)
    : capabilities_(std::move(capabilities)) {
  emergency.session = this;
  SetOutOfMemoryRestore(ReadyForALastLine);
}

TerminalSession::~TerminalSession() {
  Leave();
  if (screen_) delscreen(screen_);
  emergency.session = nullptr;
  SetOutOfMemoryRestore(nullptr);
}

// The modes KorTools never uses, off; only where the terminal takes DEC private modes.
std::string TerminalSession::NoUnusedModes() const {
  return capabilities_.decModes ? std::string(kUnusedModesOff) : std::string();
}

// Without an alternate screen, or with one switched off (GNU screen's altscreen, tmux's
// alternate-screen), the full screen's picture would stay on the console: it is cleared, and
// the console text from before the full screen written again.
std::string TerminalSession::ConsoleAgain() const {
  if (normalScreenReturns_) return {};
  return capabilities_.clearScreen + consoleBefore_;
}

// The picture is cleared first, in case the normal screen does not come back.
std::string TerminalSession::LeaveScreen() const {
  const TerminalCapabilities& caps = capabilities_;
  if (caps.leaveAlternateScreen.empty()) return ConsoleAgain();
  return caps.clearScreen + caps.leaveAlternateScreen + ConsoleAgain();
}

// What the signal handlers write; signals wait while it changes.
void TerminalSession::PrepareEmergencyReset() const {
  const TerminalCapabilities& caps = capabilities_;
  const std::string modes = caps.resetAttributes + caps.plainCharacters + caps.cursorStyleReset +
                            caps.cursorNormal + caps.keypadOff + NoUnusedModes();
  const std::string reset = modes + LeaveScreen();
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  emergency.resetLength = reset.copy(emergency.reset.data(), emergency.reset.size());
  emergency.resetBeforeScreen = std::min(modes.size(), emergency.resetLength);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

bool TerminalSession::Start() {
  if (tcgetattr(STDIN_FILENO, &emergency.shellModes) != 0) return false;
  if (emergency.eventRead < 0 && !InstallHandlers()) return false;
  normalScreenReturns_ = !capabilities_.leaveAlternateScreen.empty();
  PrepareEmergencyReset();
  screen_ = newterm(capabilities_.name.c_str(), stdout, stdin);
  if (!screen_) return false;
  raw();
  noecho();
  nonl();
  typeahead(-1);  // curses must never look at the input: the bytes are ours
  SetRawModes();
  def_prog_mode();
  AskCursor();
  return true;
}

// Only in raw mode, so the answer is neither echoed nor left for a line to be read, and only
// once the full screen is sure to come: nothing asked, nothing left for the shell.
void TerminalSession::AskCursor() {
  if (capabilities_.enterAlternateScreen.empty() || capabilities_.askCursor.empty()) return;
  Send(capabilities_.askCursor);
  asked_ = Asked::ConsoleCursor;
}

// The alternate screen entered and left with the cursor moved there in between: where the
// normal screen comes back, so does the cursor it saved. Until the answer tells so, the
// normal screen counts as not coming back.
void TerminalSession::AskScreenReturns() {
  const TerminalCapabilities& caps = capabilities_;
  const bool atTopLeft = console_.row == 1 && console_.col == 1;
  Send(caps.enterAlternateScreen +
       Padded(tiparm(caps.cursorAddress.c_str(), 0, atTopLeft ? 1 : 0)) +
       caps.leaveAlternateScreen + caps.askCursor);
  asked_ = Asked::ScreenReturns;
  normalScreenReturns_ = false;
  PrepareEmergencyReset();
}

bool TerminalSession::Enter() {
  if (active_) return true;
  if (screen_) {
    reset_prog_mode();
  } else if (!Start()) {
    return false;
  }
  emergency.armed = 1;
  Send(capabilities_.keypadOn);
  SendMouseModes(true);
  active_ = true;
  return true;
}

void TerminalSession::Leave() {
  if (!active_) return;
  TakeBack();
  def_prog_mode();
  Send(capabilities_.keypadOff);
  Send(capabilities_.cursorStyleReset);
  if (!capabilities_.leaveAlternateScreen.empty()) Send(capabilities_.clearScreen);
  SendMouseModes(false);
  endwin();
  std::fflush(stdout);
  Send(ConsoleAgain());
  emergency.armed = 0;
  active_ = false;
}

void TerminalSession::Lend() {
  if (!active_ || lent_) return;
  KeyboardSignals(SIG_IGN);
  emergency.lent = 1;
  SendMouseModes(false);
  Send(capabilities_.keypadOff);
  Send(capabilities_.cursorStyleReset);
  Send(capabilities_.cursorNormal);
  reset_shell_mode();
  lent_ = true;
}

void TerminalSession::TakeBack() {
  if (!lent_) return;
  {
    const SignalsIgnored fromTheBackground({SIGTTOU});
    tcsetpgrp(STDIN_FILENO, getpgrp());
  }
  Reassert();
  lent_ = false;
  emergency.lent = 0;
  KeyboardSignals(OnEndingSignal);
}

void TerminalSession::BorrowInput() {
  if (!lent_ || inputBorrowed_) return;
  inputBorrowed_ = tcgetattr(STDIN_FILENO, &childModes_) == 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &emergency.programModes);
}

void TerminalSession::ReturnInput() {
  if (!inputBorrowed_) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &childModes_);
  inputBorrowed_ = false;
}

// Leaving the alternate screen before entering it again brings back the cursor saved on
// the way in, and saves it anew, so the console comes back with its cursor at the end. A
// child that switched screens itself has had the terminal save its own cursor instead, and
// may have written on the console: the position asked at the start puts the cursor right,
// and what follows it on the console, blank before the full screen, is cleared again.
void TerminalSession::Reassert() {
  SyncSize();
  reset_prog_mode();
  const TerminalCapabilities& caps = capabilities_;
  // Origin mode first: it would move the console's cursor into a scrolling region.
  std::string modes = caps.originOff + caps.insertOff + caps.leaveAlternateScreen + consoleCursor_ +
                      caps.enterAlternateScreen + caps.keypadOn + caps.autowrapOn +
                      caps.plainCharacters + caps.resetAttributes + caps.cursorStyleReset +
                      caps.cursorNormal + NoUnusedModes();
  if (!caps.scrollRegion.empty()) {
    modes += Padded(tiparm(caps.scrollRegion.c_str(), 0, std::max(LINES, 1) - 1));
  }
  Send(modes);
  SendMouseModes(true);
}

bool TerminalSession::StartMouse() {
  if (!capabilities_.mouse) return false;
  mouse_ = true;
  if (active_ && !lent_) SendMouseModes(true);
  return true;
}

void TerminalSession::HoldMouse(bool held) {
  mouseHeld_ = held;
  if (active_ && !lent_) SendMouseModes(true);
}

// Only once started, and on only while not held; the emergency reset turns them off on every
// other way out.
void TerminalSession::SendMouseModes(bool on) const {
  if (!mouse_) return;
  Send(on && !mouseHeld_ ? std::string(kButtonTracking).append(kCoordinatesOn)
                         : std::string(kMouseOff));
}

void TerminalSession::ChildMouse(int tracking) const {
  constexpr std::string_view kTracking[] = {"", "\x1b[?1000h", "\x1b[?1002h", "\x1b[?1003h"};
  if (!capabilities_.mouse || tracking < 0 || tracking > 3) return;
  std::string modes(kMouseOff);
  if (tracking > 0) modes.append(kTracking[tracking]).append(kCoordinatesOn);
  Send(modes);
}

void TerminalSession::ScreenTaken() {
  emergency.screenTaken = 1;
}

bool TerminalSession::InForeground() const {
  return InFront();
}

TerminalSize TerminalSession::SyncSize() {
  winsize size{};
  const bool known =
      ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  if (active_) {
    if (known) resize_term(size.ws_row, size.ws_col);
    return {COLS, LINES};
  }
  return {size.ws_col, size.ws_row};
}

termios TerminalSession::ShellModes() {
  return emergency.shellModes;
}

// Straight to the terminal: curses keeps its own buffer, so putp's stdio output would come
// out late or out of order. None of these sequences depends on what curses has pending.
void TerminalSession::Send(const std::string& sequence) const {
  WriteAll(sequence.data(), sequence.size());
}

void TerminalSession::WriteConsole(const std::string& bytes) {
  if (!screen_) consoleBefore_ += bytes;
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  std::fflush(stdout);
  if (!bytes.empty()) emergency.consoleMidLine = bytes.back() != '\n';
}

int TerminalSession::EventFd() const {
  return emergency.eventRead;
}

TerminalEvents TerminalSession::TakeEvents() {
  TerminalEvents events;
  if (emergency.eventRead < 0) return events;
  char bytes[64];
  for (ssize_t count; (count = read(emergency.eventRead, bytes, sizeof bytes)) > 0;) {
    for (ssize_t i = 0; i < count; ++i) {
      events.resized = events.resized || bytes[i] == kResized;
      events.continued = events.continued || bytes[i] == kContinued;
    }
  }
  return events;
}

// An answer still unread is gone with the rest.
void TerminalSession::FlushInput() {
  tcflush(STDIN_FILENO, TCIFLUSH);
  asked_ = Asked::Nothing;
}

void TerminalSession::CursorReported(int row, int col) {
  const Asked asked = std::exchange(asked_, Asked::Nothing);
  if (asked == Asked::ConsoleCursor) {
    console_ = {row, col};
    consoleCursor_ = Padded(tiparm(capabilities_.cursorAddress.c_str(), row - 1, col - 1)) +
                     capabilities_.clearToEnd;
    AskScreenReturns();
  } else if (asked == Asked::ScreenReturns) {
    normalScreenReturns_ = row == console_.row && col == console_.col;
    PrepareEmergencyReset();
  }
  // Anything else: Shift-F3 sends the same form.
}

}  // namespace kor
