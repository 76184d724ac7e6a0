// A program in an 80 x 25 pseudo-terminal with the emulator as its terminal: what the program
// writes reaches the emulator's screen, what the emulator answers or types reaches the
// program. Every wait has a deadline; none sleeps a fixed time.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tests/e2e/harness/emulator.h"
#include "tests/e2e/harness/launch.h"
#include "tests/e2e/harness/pty_process.h"

namespace kor::e2e {

// Generous: a loaded CI machine must never make a correct program fail.
constexpr std::chrono::milliseconds kPatience{10000};

using ScreenCheck = std::function<bool(const Emulator&)>;

class PtyTerminal {
 public:
  // 80 x 25 unless a test needs a larger terminal.
  explicit PtyTerminal(int rows = kTermRows, int cols = kTermCols) : emulator_(rows, cols) {}
  bool Start(const ProgramOptions& options);

  // Raw bytes, exactly as given ("\x1b" Esc, "\r" Enter, "\x1bs" Alt-S).
  bool Send(std::string_view bytes);
  // The bytes one by one, the gap apart, as a link that carries them slowly delivers them;
  // the output is read meanwhile.
  bool SendSpaced(std::string_view bytes, std::chrono::milliseconds gap);
  // Keys encoded by the emulator for its current modes, so cursor keys follow the
  // application-cursor mode the program may have switched on.
  bool PressKey(VTermKey key, VTermModifier mod = VTERM_MOD_NONE);
  bool PressChar(char32_t ch, VTermModifier mod = VTERM_MOD_NONE);
  // A button of the mouse down or up at col, row, as Emulator::MouseButton; a click is both.
  bool MouseButton(int col, int row, int button, bool pressed);
  bool Click(int col, int row, int button = 1);
  bool Signal(int sig) const { return process_.Signal(sig); }
  bool SignalForeground(int sig) const { return process_.SignalForeground(sig); }
  // The program's window changes size; the emulator keeps its 80 x 25.
  bool Resize(int rows, int cols) const { return process_.Resize(rows, cols); }
  void Hangup() { process_.Hangup(); }

  // Feeds the program's output to the screen until the check holds (true) or the deadline
  // passes or the program closes the terminal with the check still false (false).
  bool WaitFor(const ScreenCheck& check, std::chrono::milliseconds patience = kPatience);
  // Feeds the output until the terminal's modes pass the check; false at the deadline.
  bool WaitForModes(const std::function<bool(const termios&)>& check,
                    std::chrono::milliseconds patience = kPatience);
  // Reads all remaining output, then the exit status.
  ExitStatus WaitForExit(std::chrono::milliseconds patience = kPatience);
  // Feeds whatever output arrives until the time has passed (for measurements, not tests).
  void PumpFor(std::chrono::milliseconds time);
  // From now on the program's output is taken at about this rate, as over a slow link: once
  // the pseudo-terminal's buffer is full, the program's writes wait. 0 takes it as it comes.
  void ReadAtMost(int bytesPerSecond) { bytesPerSecond_ = bytesPerSecond; }
  // The terminal ignores the switches to an alternate screen (see Emulator).
  void SwitchAlternateScreenOff() { emulator_.SwitchAlternateScreenOff(); }
  // The terminal answers no query (a relay that swallows replies): what the emulator would
  // send on its own is dropped; Send still types.
  void AnswerNothing() { answers_ = false; }
  // The terminal reads and sends ISO-8859-1 (see Emulator).
  void UseLatin1() { emulator_.UseLatin1(); }

  const Emulator& Screen() const { return emulator_; }
  // Everything the program has written so far, and its length: the difference between two
  // readings is what the program sent in between.
  const std::string& Transcript() const { return transcript_; }
  std::uint64_t OutputBytes() const { return transcript_.size(); }
  bool Modes(termios& modes) const { return process_.Modes(modes); }
  pid_t Pid() const { return process_.Pid(); }
  bool Running() const { return process_.Running(); }

 private:
  // One read of at most timeoutMs; false once the terminal is closed.
  bool Pump(int timeoutMs);
  void PumpUntil(Deadline deadline);
  bool Reply();
  void KeepToTheRate(std::size_t bytesRead) const;

  PtyProcess process_;
  Emulator emulator_;
  std::string transcript_;
  bool closed_ = false;
  int bytesPerSecond_ = 0;
  bool answers_ = true;
};

}  // namespace kor::e2e
