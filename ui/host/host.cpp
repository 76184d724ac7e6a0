#include "ui/host/host.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include "sys/clock.h"
#include "sys/dos_error.h"
#include "sys/signals_ignored.h"
#include "ui/host/child_emulator.h"
#include "ui/host/child_painter.h"
#include "ui/host/child_session.h"
#include "ui/host/child_terminal.h"
#include "ui/host/console.h"
#include "ui/host/key_relay.h"
#include "ui/screen/cp437.h"
#include "ui/terminal/locale_encoding.h"
#include "ui/terminal/real_terminal.h"

namespace kor {
namespace {

// While output floods, a frame at most this often; the last one as soon as output stops.
constexpr int kFrameMs = 8;
// How often a run behind another job looks whether it is in front again.
constexpr int kBehindLookMs = 250;
constexpr std::size_t kReadSize = std::size_t{64} * 1024;
// What a child that has ended may still have left in its terminal, read before the end.
constexpr std::size_t kLeftoverLimit = std::size_t{16} * 1024 * 1024;
// Bracketed paste on the real terminal while a child runs, so that a paste reaches the
// child as one where it has asked for that.
constexpr std::string_view kPasteReportsOn = "\x1b[?2004h";
constexpr std::string_view kPasteReportsOff = "\x1b[?2004l";
// A held line starts on a new line, in the terminal's own colours and characters.
constexpr std::string_view kLineBelow = "\r\n\x1b[m\x1b(B\x0f";

// SIGCHLD wakes the relay loop; set up for each run and put back after it.
int childEvents[2] = {-1, -1};

void OnChild(int) {
  const int savedErrno = errno;
  if (write(childEvents[1], "c", 1) < 0) {
    // The pipe is full: the loop will look at the child anyway.
  }
  errno = savedErrno;
}

class ChildSignal {
 public:
  ChildSignal() {
    if (childEvents[0] < 0 && pipe2(childEvents, O_CLOEXEC | O_NONBLOCK) != 0) return;
    struct sigaction action {};
    action.sa_handler = OnChild;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, &previous_);
  }
  ~ChildSignal() { sigaction(SIGCHLD, &previous_, nullptr); }
  ChildSignal(const ChildSignal&) = delete;
  ChildSignal& operator=(const ChildSignal&) = delete;

  static void Drain() {
    char bytes[64];
    while (read(childEvents[0], bytes, sizeof bytes) > 0) {
    }
  }

 private:
  struct sigaction previous_ {};
};

// A parent in another session: nothing there can continue the program after a stop.
bool NobodyToContinueUs() {
  return getsid(getppid()) != getsid(0);
}

class HostedRun {
 public:
  HostedRun(RealTerminal& real, ChildTerminal& pty, ChildEmulator& emulator)
      : real_(real),
        pty_(pty),
        emulator_(emulator),
        painter_(real.Colours(), real.Utf8(), real.Glyphs()) {}

  // The child's wait status once it has ended.
  int Run(pid_t child);
  // Then: the line below the child's output, and the next key, dropped.
  void Hold(std::string_view line);

 private:
  bool Step();
  std::size_t ReadChild();
  void ReadKeys();
  void WriteChild();
  void TakeEvents();
  bool ChildGone();
  void Stopped();
  void Paint();
  void RepaintAll();
  bool Behind();
  void FollowSize();
  void FollowMouse();
  void Reassert();
  int Timeout() const;

  RealTerminal& real_;
  ChildTerminal& pty_;
  ChildEmulator& emulator_;
  ChildPainter painter_;
  KeyRelay keys_;
  pid_t child_ = 0;
  int status_ = 0;
  std::string toChild_;
  bool dirty_ = true;
  std::int64_t lastPaintMs_ = 0;
  bool masterOpen_ = true;
  bool inputOpen_ = true;
  bool behind_ = false;  // behind another job since the terminal was last painted
  int mouse_ = 0;        // the child's mouse tracking, as the real terminal has it on
};

int HostedRun::Run(pid_t child) {
  child_ = child;
  if (real_.Session().Capabilities().decModes) real_.Session().Send(std::string(kPasteReportsOn));
  Paint();
  while (Step()) {
  }
  // What the child wrote just before it ended; not what others holding its terminal go on
  // writing.
  for (std::size_t total = 0; masterOpen_ && total < kLeftoverLimit;) {
    const std::size_t count = ReadChild();
    if (count == 0) break;
    total += count;
  }
  Paint();
  if (real_.Session().Capabilities().decModes) real_.Session().Send(std::string(kPasteReportsOff));
  if (std::exchange(mouse_, 0) != 0) real_.Session().ChildMouse(0);
  return status_;
}

// Keys typed before the line shows were the child's. Resizes and a stop are seen to
// meanwhile; an input that has ended ends the wait, and the program then ends as it does
// without one.
void HostedRun::Hold(std::string_view line) {
  real_.Session().FlushInput();
  emulator_.Feed(std::string(kLineBelow).append(line));
  Paint();
  while (inputOpen_) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {real_.Session().EventFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if ((fds[1].revents & POLLIN) != 0) TakeEvents();
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) continue;
    char bytes[256];
    const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
    if (count >= 0 || (errno != EAGAIN && errno != EINTR)) return;
  }
}

int HostedRun::Timeout() const {
  const std::int64_t now = MonotonicMs();
  std::int64_t wait = -1;
  if (dirty_) wait = std::max<std::int64_t>(lastPaintMs_ + kFrameMs - now, 0);
  if (const auto deadline = keys_.Deadline()) {
    const std::int64_t untilKey = std::max<std::int64_t>(*deadline - now, 0);
    wait = wait < 0 ? untilKey : std::min(wait, untilKey);
  }
  return static_cast<int>(wait);
}

// Behind another job (after bg) the terminal is that job's: the child's output is kept, but
// nothing is painted or read until the program is in front again, and then all is painted.
bool HostedRun::Behind() {
  const bool behind = !real_.Session().InForeground();
  if (!behind && std::exchange(behind_, false)) {
    Reassert();
    FollowSize();
    RepaintAll();
  }
  behind_ = behind_ || behind;
  return behind;
}

// One wait and what it brought; false once the child has ended.
bool HostedRun::Step() {
  const bool behind = Behind();
  pollfd fds[4] = {{masterOpen_ ? pty_.Master() : -1,
                    static_cast<short>(POLLIN | (toChild_.empty() ? 0 : POLLOUT)), 0},
                   {inputOpen_ && !behind ? STDIN_FILENO : -1, POLLIN, 0},
                   {real_.Session().EventFd(), POLLIN, 0},
                   {childEvents[0], POLLIN, 0}};
  const int timeout = Timeout();
  const int ready =
      poll(fds, 4, behind && (timeout < 0 || timeout > kBehindLookMs) ? kBehindLookMs : timeout);
  if (ready < 0 && errno != EINTR) return false;
  if ((fds[0].revents & POLLOUT) != 0) WriteChild();
  if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) ReadChild();
  // A resize before a key reaches the child before the key does.
  if ((fds[2].revents & POLLIN) != 0) TakeEvents();
  if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) ReadKeys();
  keys_.Expire(MonotonicMs(), emulator_);
  toChild_ += emulator_.TakeReply();
  if (!toChild_.empty()) WriteChild();
  if (dirty_ && MonotonicMs() >= lastPaintMs_ + kFrameMs) Paint();
  if ((fds[3].revents & POLLIN) != 0 || ready == 0) {
    ChildSignal::Drain();
    if (ChildGone()) return false;
  }
  return true;
}

// Once everything holding the child's side has closed it, the master reads as ended.
std::size_t HostedRun::ReadChild() {
  static char bytes[kReadSize];
  const ssize_t count = read(pty_.Master(), bytes, sizeof bytes);
  if (count > 0) {
    emulator_.Feed({bytes, static_cast<std::size_t>(count)});
    dirty_ = true;
    return static_cast<std::size_t>(count);
  }
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  masterOpen_ = false;
  return 0;
}

// The real terminal gone: the child's session gets its hang-up, and the program ends as it
// does without a child once the cell screen reads its input again.
void HostedRun::ReadKeys() {
  char bytes[4096];
  const ssize_t count = read(STDIN_FILENO, bytes, sizeof bytes);
  if (count > 0) {
    keys_.Feed({bytes, static_cast<std::size_t>(count)}, MonotonicMs(), emulator_);
    return;
  }
  if (count < 0 && (errno == EAGAIN || errno == EINTR)) return;
  inputOpen_ = false;
  pty_.Close();
  masterOpen_ = false;
  kill(child_, SIGHUP);
}

void HostedRun::WriteChild() {
  if (!masterOpen_) {
    toChild_.clear();
    return;
  }
  const ssize_t count = write(pty_.Master(), toChild_.data(), toChild_.size());
  if (count > 0) toChild_.erase(0, static_cast<std::size_t>(count));
}

// Resizes are the program's alone; a continue after a stop finds the terminal as the shell
// left it.
void HostedRun::TakeEvents() {
  const TerminalEvents events = real_.Session().TakeEvents();
  if (Behind()) return;  // the way back sees to everything
  if (events.continued) Reassert();
  if (events.resized) FollowSize();
  if (events.resized || events.continued) RepaintAll();
}

void HostedRun::FollowSize() {
  const TerminalSize size = real_.Size();
  if (size.rows > 0 && size.cols > 0) {
    emulator_.Resize(size.rows, size.cols);
    if (masterOpen_) pty_.Resize(emulator_.Rows(), emulator_.Cols());
  }
}

bool HostedRun::ChildGone() {
  const pid_t done = waitpid(child_, &status_, WNOHANG | WUNTRACED);
  if (done != child_) return done < 0 && errno == ECHILD;
  if (WIFSTOPPED(status_)) {
    Stopped();
    return false;
  }
  return true;
}

// The child stopped (Ctrl-Z to its line discipline, suspend, SIGSTOP): the program stops as
// well, with the real terminal handed back, so that the shell above shows it stopped; once
// continued, it continues the child. With nobody to continue it, it goes on at once.
void HostedRun::Stopped() {
  if (!NobodyToContinueUs()) {
    Paint();
    raise(SIGTSTP);
    behind_ = true;  // continued in front or not, the shell had the terminal
  }
  kill(child_, SIGCONT);
  if (!behind_) RepaintAll();
  Behind();
}

void HostedRun::RepaintAll() {
  real_.Painter().Forget();
  painter_.Forget();
  Paint();
}

// Every mode the real terminal needs, back; the child's mouse tracking is sent anew.
void HostedRun::Reassert() {
  real_.Session().Reassert();
  mouse_ = 0;
}

// The real terminal reports the mouse only while the child has asked for that, as it asked.
void HostedRun::FollowMouse() {
  if (emulator_.MouseMode() == mouse_) return;
  mouse_ = emulator_.MouseMode();
  real_.Session().ChildMouse(mouse_);
}

void HostedRun::Paint() {
  if (Behind()) return;
  FollowMouse();
  painter_.Paint(emulator_, real_.Painter());
  real_.Session().Send(real_.Painter().Take());
  dirty_ = false;
  lastPaintMs_ = MonotonicMs();
}

}  // namespace

std::optional<RunResult> HostProgram(std::string_view commandLine, bool viaShell,
                                     ArgumentEncoding encode, std::string_view startText,
                                     const AfterRun& after) {
  RealTerminal* real = TheRealTerminal();
  if (real == nullptr) return std::nullopt;
  RunResult result;
  result.call = ParseCommandLine(commandLine, viaShell, encode);
  const auto notStarted = [&](int error) {
    result.startStatus = static_cast<std::int16_t>(DosErrorFromErrno(error));
    if (after) after(result, {});
    return result;
  };
  if (result.call.program.empty()) return notStarted(ENOENT);
  const TerminalSize size = real->Size();
  ChildEmulator emulator(size.rows, size.cols, LocaleIsUtf8(), LocaleSingleBytes());
  ChildTerminal pty;  // of the emulator's size, which has a least one
  if (!pty.Open(emulator.Rows(), emulator.Cols(), TerminalSession::ShellModes())) {
    return std::nullopt;
  }
  emulator.Feed(startText);
  // Ctrl-C and Ctrl-\ reach the child as characters; sent to the program as signals while
  // a child runs, they are nobody's.
  const SignalsIgnored keyboardSignals({SIGINT, SIGQUIT});
  const ChildSignal childSignal;
  const std::int64_t started = MonotonicMs();
  const SessionStart start = StartChildSession(result.call, pty.ChildPath().c_str(), pty.Master());
  if (start.error != 0) return notStarted(start.error);
  ConsoleKeepRun(emulator);
  real->HostBegins();
  HostedRun run(*real, pty, emulator);
  const int status = run.Run(start.leader);
  ConsoleKeepScreen(emulator);
  pty.Close();
  result.durationMs = MonotonicMs() - started;
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (after) after(result, [&run](std::string_view line) { run.Hold(line); });
  real->HostEnds();
  return result;
}

}  // namespace kor
