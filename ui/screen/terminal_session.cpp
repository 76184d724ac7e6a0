#include "ui/screen/terminal_session.h"

#include <fcntl.h>
#include <sys/ioctl.h>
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

#include "sys/temp_file.h"
#include "ui/screen/key_map.h"

#include <curses.h>
#include <term.h>

namespace kor {
namespace {

// What the signal handlers and the exit handler may touch: prepared before the terminal is
// taken, read without locks or allocation.
struct EmergencyState {
  volatile std::sig_atomic_t armed = 0;
  std::array<char, 512> reset{};
  std::size_t resetLength = 0;
  termios shellModes{};
  int resizeRead = -1;
  int resizeWrite = -1;
  TerminalSession* session = nullptr;
};

EmergencyState emergency;

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                  SIGBUS,  SIGFPE, SIGILL, SIGABRT};

std::string NeedsTerminal(std::string_view why) {
  return "KorTools needs a terminal: " + std::string(why);
}

// Only async-signal-safe calls: the prebuilt reset string and the shell's modes.
void RestoreInHaste() {
  if (!emergency.armed) return;
  emergency.armed = 0;
  if (write(STDOUT_FILENO, emergency.reset.data(), emergency.resetLength) < 0) {
    // Nothing more to do for a terminal that is gone.
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &emergency.shellModes);
}

void OnEndingSignal(int signalNumber) {
  RemovePendingTempFile();  // of a save the signal cuts short
  RestoreInHaste();
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

void OnResize(int) {
  const int savedErrno = errno;
  const char byte = 0;
  if (write(emergency.resizeWrite, &byte, 1) < 0) {
    // The pipe is full: a resize is already waiting to be seen.
  }
  errno = savedErrno;
}

void LeaveAtExit() {
  if (emergency.session) emergency.session->Leave();
}

void Handle(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  struct sigaction previous {};
  sigaction(signalNumber, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;  // e.g. SIGHUP under nohup stays ignored
  sigaction(signalNumber, &action, nullptr);
}

// Once, and before curses starts, so that curses leaves these signals to us.
bool InstallHandlers() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  emergency.resizeRead = fds[0];
  emergency.resizeWrite = fds[1];
  for (int signalNumber : kEndingSignals) Handle(signalNumber, OnEndingSignal);
  Handle(SIGWINCH, OnResize);
  std::atexit(LeaveAtExit);
  return true;
}

void BuildResetString(const TerminalCapabilities& caps) {
  const std::string reset = caps.resetAttributes + caps.cursorStyleReset + caps.cursorNormal +
                            caps.keypadOff + caps.leaveAlternateScreen;
  emergency.resetLength = reset.copy(emergency.reset.data(), emergency.reset.size());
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
}

int Number(const char* name) {
  return std::max(tigetnum(name), 0);
}

TerminalCapabilities ReadCapabilities(std::string name) {
  TerminalCapabilities caps;
  caps.name = std::move(name);
  caps.colours = Number("colors");
  caps.colourPairs = Number("pairs");
  caps.resetAttributes = TerminfoString("sgr0");
  caps.bold = TerminfoString("bold");
  caps.foreground = TerminfoString("setaf");
  caps.background = TerminfoString("setab");
  caps.keypadOn = TerminfoString("smkx");
  caps.keypadOff = TerminfoString("rmkx");
  caps.cursorStyle = TerminfoString("Ss");
  caps.cursorStyleReset = TerminfoString("Se");
  caps.cursorNormal = TerminfoString("cnorm");
  caps.leaveAlternateScreen = TerminfoString("rmcup");
  return caps;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(std::string& whyNot) {
  const char* term = std::getenv("TERM");
  if (!isatty(STDIN_FILENO)) {
    whyNot = NeedsTerminal("standard input is not a terminal");
  } else if (!isatty(STDOUT_FILENO)) {
    whyNot = NeedsTerminal("standard output is not a terminal");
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
}

TerminalSession::~TerminalSession() {
  Leave();
  if (screen_) delscreen(screen_);
  emergency.session = nullptr;
}

bool TerminalSession::Start() {
  if (tcgetattr(STDIN_FILENO, &emergency.shellModes) != 0) return false;
  if (emergency.resizeRead < 0 && !InstallHandlers()) return false;
  BuildResetString(capabilities_);
  screen_ = newterm(capabilities_.name.c_str(), stdout, stdin);
  if (!screen_) return false;
  raw();
  noecho();
  nonl();
  typeahead(-1);  // curses must never look at the input: the bytes are ours
  SetRawModes();
  def_prog_mode();
  return true;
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
  active_ = true;
  return true;
}

void TerminalSession::Leave() {
  if (!active_) return;
  TakeBack();
  def_prog_mode();
  Send(capabilities_.keypadOff);
  Send(capabilities_.cursorStyleReset);
  endwin();
  std::fflush(stdout);
  emergency.armed = 0;
  active_ = false;
}

void TerminalSession::Lend() {
  if (!active_ || lent_) return;
  Send(capabilities_.keypadOff);
  Send(capabilities_.cursorStyleReset);
  Send(capabilities_.cursorNormal);
  reset_shell_mode();
  lent_ = true;
}

void TerminalSession::TakeBack() {
  if (!lent_) return;
  reset_prog_mode();
  Send(capabilities_.keypadOn);
  lent_ = false;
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

// Straight to the terminal: curses keeps its own buffer, so putp's stdio output would come
// out late or out of order. None of these sequences depends on what curses has pending.
void TerminalSession::Send(const std::string& sequence) const {
  std::size_t done = 0;
  while (done < sequence.size()) {
    const ssize_t count = write(STDOUT_FILENO, sequence.data() + done, sequence.size() - done);
    if (count <= 0 && errno != EINTR) return;
    if (count > 0) done += static_cast<std::size_t>(count);
  }
}

int TerminalSession::ResizeFd() const {
  return emergency.resizeRead;
}

bool TerminalSession::TakeResize() {
  if (emergency.resizeRead < 0) return false;
  bool resized = false;
  char bytes[64];
  while (read(emergency.resizeRead, bytes, sizeof bytes) > 0) resized = true;
  return resized;
}

void TerminalSession::FlushInput() {
  tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace kor
