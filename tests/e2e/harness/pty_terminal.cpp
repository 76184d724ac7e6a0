#include "tests/e2e/harness/pty_terminal.h"

#include <algorithm>
#include <thread>

namespace kor::e2e {
namespace {

constexpr std::size_t kReadBytes = 4096;
constexpr std::size_t kSlowReadBytes = 256;
constexpr int kModesLookMs = 10;

int MillisecondsUntil(Deadline deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

bool PtyTerminal::Start(const ProgramOptions& options) {
  return process_.Start(options, emulator_.Rows(), emulator_.Cols());
}

bool PtyTerminal::Reply() {
  const std::string bytes = emulator_.TakeOutput();
  return bytes.empty() || !answers_ || process_.Write(bytes);
}

bool PtyTerminal::Send(std::string_view bytes) {
  // Answers the emulator still holds go out first, so the program gets them before the new bytes.
  return Reply() && process_.Write(bytes);
}

bool PtyTerminal::SendSpaced(std::string_view bytes, std::chrono::milliseconds gap) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) PumpFor(gap);
    if (!Send(bytes.substr(i, 1))) return false;
  }
  return true;
}

bool PtyTerminal::MouseButton(int col, int row, int button, bool pressed) {
  emulator_.MouseButton(col, row, button, pressed);
  return Reply();
}

bool PtyTerminal::Click(int col, int row, int button) {
  return MouseButton(col, row, button, true) && MouseButton(col, row, button, false);
}

bool PtyTerminal::PressKey(VTermKey key, VTermModifier mod) {
  emulator_.PressKey(key, mod);
  return Reply();
}

bool PtyTerminal::PressChar(char32_t ch, VTermModifier mod) {
  emulator_.PressChar(ch, mod);
  return Reply();
}

// The pause stands for the time a slow link takes to carry what was read; it never waits for
// the program.
void PtyTerminal::KeepToTheRate(std::size_t bytesRead) const {
  if (bytesPerSecond_ <= 0) return;
  // 256 bytes at 1000 bytes per second pause for 256,000 microseconds, about a quarter of a
  // second.
  std::this_thread::sleep_for(
      std::chrono::microseconds(bytesRead * 1'000'000 / static_cast<std::size_t>(bytesPerSecond_)));
}

bool PtyTerminal::Pump(int timeoutMs) {
  if (closed_) return false;
  std::string chunk;
  // Smaller reads at a limited rate spread the output over many short pauses instead of a few long
  // ones.
  const std::size_t most = bytesPerSecond_ > 0 ? kSlowReadBytes : kReadBytes;
  switch (process_.Read(timeoutMs, chunk, most)) {
    case ReadResult::Data:
      KeepToTheRate(chunk.size());
      transcript_ += chunk;
      emulator_.Feed(chunk);
      // Answers go back at once because the program may be waiting for one before it writes more.
      Reply();
      return true;
    case ReadResult::Quiet:
      // Silence is not an end: only a closed terminal makes the callers' loops stop early.
      return true;
    case ReadResult::Closed:
      closed_ = true;
      return false;
  }
  return false;
}

bool PtyTerminal::WaitFor(const ScreenCheck& check, std::chrono::milliseconds patience) {
  const Deadline deadline = std::chrono::steady_clock::now() + patience;
  // The check runs before any read, so a screen that already fits returns at once, even with no
  // patience.
  while (!check(emulator_)) {
    const int left = MillisecondsUntil(deadline);
    if (left == 0 || !Pump(left)) return check(emulator_);
  }
  return true;
}

// Modes change without output: they are looked at again after every short read.
bool PtyTerminal::WaitForModes(const std::function<bool(const termios&)>& check,
                               std::chrono::milliseconds patience) {
  const Deadline deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    termios modes{};
    if (process_.Modes(modes) && check(modes)) return true;
    const int left = MillisecondsUntil(deadline);
    // Waiting the whole remaining time in one read would miss a change of modes that comes without
    // output.
    if (left == 0 || !Pump(std::min(left, kModesLookMs))) return false;
  }
}

void PtyTerminal::PumpUntil(Deadline deadline) {
  // Pump returns as soon as some output arrives, so the time left is worked out anew after each
  // read.
  for (int left = MillisecondsUntil(deadline); left > 0 && Pump(left);) {
    left = MillisecondsUntil(deadline);
  }
}

ExitStatus PtyTerminal::WaitForExit(std::chrono::milliseconds patience) {
  const Deadline deadline = std::chrono::steady_clock::now() + patience;
  // Output is drained before reaping, because a program blocked on a full terminal buffer could
  // not end. Both steps share one deadline.
  PumpUntil(deadline);
  return process_.Reap(deadline);
}

void PtyTerminal::PumpFor(std::chrono::milliseconds time) {
  PumpUntil(std::chrono::steady_clock::now() + time);
}

}  // namespace kor::e2e
