// The terminal for the whole run: finds out whether there is a usable one, takes it for the
// full screen and hands it back, and undoes every change it made on every way out (the end
// of main, std::exit from anywhere, termination and crash signals). Nothing else changes the
// terminal's modes.
#pragma once

#include <memory>
#include <string>

struct screen;  // curses' SCREEN

namespace kor {

// Strings copied from terminfo when the terminal is looked up, so console output works
// before curses starts and after it has handed the terminal back.
struct TerminalCapabilities {
  std::string name;
  int colours = 0;
  int colourPairs = 0;
  std::string resetAttributes;         // sgr0
  std::string bold;                    // bold
  std::string foreground, background;  // setaf, setab (parameterised)
  std::string keypadOn, keypadOff;     // smkx, rmkx
  std::string cursorStyle;             // Ss (DECSCUSR, parameterised), where known
  std::string cursorStyleReset;        // Se
  std::string cursorNormal;            // cnorm
  std::string leaveAlternateScreen;    // rmcup
};

struct TerminalSize {
  int cols = 0;
  int rows = 0;
};

class TerminalSession {
 public:
  // Null, with one plain line of reason, when standard input and output are no terminal
  // that curses can run.
  static std::unique_ptr<TerminalSession> Open(std::string& whyNot);

  explicit TerminalSession(TerminalCapabilities capabilities);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  const TerminalCapabilities& Capabilities() const { return capabilities_; }

  // Curses on the alternate screen, raw input (no echo, no signal or flow-control
  // characters, Enter and Ctrl-J apart), the keypad in transmit mode. False when curses
  // cannot start; nothing is changed then.
  bool Enter();
  // Back to the terminal as the shell had it.
  void Leave();
  // A child program gets the terminal as the shell had it, but on the full screen as it
  // stands: the child writes over the screen as it would over a console, and the console
  // below keeps what it showed. TakeBack returns to raw input.
  void Lend();
  void TakeBack();
  bool Lent() const { return lent_; }
  bool Active() const { return active_; }
  bool Started() const { return screen_ != nullptr; }

  // A control sequence for the terminal, sent at once.
  void Send(const std::string& sequence) const;

  // The window size from the terminal, with curses told of it while active.
  TerminalSize SyncSize();
  // Readable after the window size changed; TakeResize empties it.
  int ResizeFd() const;
  bool TakeResize();
  void FlushInput();

 private:
  static std::unique_ptr<TerminalSession> OpenTerminal(const std::string& name,
                                                       std::string& whyNot);
  bool Start();

  TerminalCapabilities capabilities_;
  screen* screen_ = nullptr;
  bool active_ = false;
  bool lent_ = false;
};

}  // namespace kor
