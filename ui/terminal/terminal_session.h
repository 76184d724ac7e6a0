// The terminal for the whole run: finds out whether there is a usable one, takes it for the
// full screen and hands it back, and undoes every change it made on every way out (the end
// of main, std::exit from anywhere, termination and crash signals). Nothing else changes the
// terminal's modes.
#pragma once

#include <termios.h>

#include <memory>
#include <string>

struct screen;  // curses' SCREEN

namespace kor {

// Strings copied from terminfo when the terminal is looked up, so console output works
// before curses starts and after it has handed the terminal back. The plain ones are kept
// padded (see Padded); the parameterised ones are padded once their values are filled in.
struct TerminalCapabilities {
  std::string name;
  int colours = 0;
  int colourPairs = 0;
  std::string resetAttributes;         // sgr0
  std::string bold;                    // bold
  std::string foreground, background;  // setaf, setab (parameterised)
  std::string keypadOn, keypadOff;     // smkx, rmkx
  std::string cursorStyle;             // Ss (DECSCUSR, parameterised), where known
  std::string cursorStyleReset;        // Ss with 0, the default shape; empty without Ss
  std::string cursorNormal;            // cnorm
  std::string enterAlternateScreen;    // smcup
  std::string leaveAlternateScreen;    // rmcup
  std::string autowrapOn;              // smam, or the ANSI form where it takes DEC modes
  std::string insertOff;               // rmir
  std::string originOff;               // DEC origin mode off, where it takes DEC modes
  std::string scrollRegion;            // csr (parameterised: top and bottom row)
  std::string plainCharacters;         // rmacs
  std::string lineDrawingCharacters;   // smacs
  std::string enableLineDrawing;       // enacs
  std::string lineDrawingSet;          // acsc: VT100 names and the terminal's characters
  std::string clearScreen;             // clear
  std::string clearToEnd;              // ed
  std::string cursorAddress;           // cup (parameterised)
  std::string askCursor;               // u7, where it is the ANSI cursor position request
  // The terminal takes DEC private modes (CSI ? n h and l): its cursor moves are ANSI.
  bool decModes = false;
  // It reports mouse buttons (kmous); the Linux console does only through gpm, not to us.
  bool mouse = false;
};

// A terminfo string as tputs sends it: the padding ("$<5>") some descriptions ask for turned
// into delay bytes, or dropped. Empty for null.
std::string Padded(const char* code);

// What the signal handlers tell the main loop.
struct TerminalEvents {
  bool resized = false;    // the window changed size
  bool continued = false;  // the program went on after a stop in the full screen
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
  // Curses has switched to the alternate screen, on its first update: from now on a hasty
  // restore leaves it too.
  void ScreenTaken();
  // Back to the terminal as the shell had it. Where the terminal has no alternate screen, or
  // nothing told that the normal screen comes back from it, the screen is cleared and the
  // console text written before the full screen comes again.
  void Leave();
  // A child program gets the terminal as the shell had it, but on the full screen as it
  // stands: the child writes over the screen as it would over a console, and the console
  // below keeps what it showed. Ctrl-C and Ctrl-\ are the child's until TakeBack, which
  // takes the terminal's foreground back (a job-control shell as the child may have left
  // its own group there, or a group that has gone) and returns to raw input and to every
  // mode the full screen relies on.
  void Lend();
  void TakeBack();
  // While lent: the program's raw input for a key of its own (every key arrives as bytes,
  // Ctrl-C too), then the modes the child left again.
  void BorrowInput();
  void ReturnInput();
  // Mouse reports from now on, whenever the full screen is up and not lent: button events
  // (never motion alone) in the SGR form, or urxvt's or X10's where the terminal has no SGR.
  // False, and nothing sent, where the terminal has no mouse.
  bool StartMouse();
  // While held (a child hosted on a terminal of the program's own has the screen) the reports
  // are off; no report is anybody's then.
  void HoldMouse(bool held);
  // Mouse reports for a hosted child that has asked for them (a VTERM_PROP_MOUSE value: 1
  // buttons, 2 with drags, 3 all motion), in the SGR form where the terminal has it; 0 turns
  // them off. Nothing where the terminal has no mouse.
  void ChildMouse(int tracking) const;
  // Puts back every mode the full screen relies on, whatever a child or the shell left:
  // the alternate screen, keypad and cursor keys, autowrap, no insert mode, no origin mode,
  // the whole screen (its size read first) to scroll in, plain characters, a visible cursor
  // of the usual shape, the mouse reports once started; and turns off what the program never
  // uses (the other mouse reports, focus events, bracketed paste). What the screen showed is
  // lost: the caller paints it all again.
  void Reassert();
  bool Lent() const { return lent_; }
  bool Active() const { return active_; }
  bool Started() const { return screen_ != nullptr; }
  // The program is in the terminal's foreground process group, or the terminal has none.
  // Behind another job it writes nothing and reads nothing: the terminal is that job's.
  bool InForeground() const;

  // The modes the terminal had when the program started, for a terminal of the program's own.
  static termios ShellModes();

  // Bytes for the terminal (padded already), sent at once.
  void Send(const std::string& sequence) const;
  // Console text with its colours, outside the full screen. What is written before the full
  // screen is first taken is what the console shows, and is kept to be shown again.
  void WriteConsole(const std::string& bytes);

  // The window size from the terminal, with curses told of it while active.
  TerminalSize SyncSize();
  // Readable after a resize or a continue; TakeEvents empties it.
  int EventFd() const;
  TerminalEvents TakeEvents();
  void FlushInput();

  // Where the console's cursor stood when the full screen was first taken, asked of the
  // terminal then: a child that switches screens itself may make the terminal forget it.
  // Then whether the normal screen comes back from the alternate one (a multiplexer may have
  // the alternate screen switched off). The answers come among the keys; whoever reads them
  // passes them on.
  bool AwaitingCursorReport() const { return asked_ != Asked::Nothing; }
  void CursorReported(int row, int col);

 private:
  static std::unique_ptr<TerminalSession> OpenTerminal(const std::string& name,
                                                       std::string& whyNot);
  bool Start();
  void AskCursor();
  std::string NoUnusedModes() const;
  void SendMouseModes(bool on) const;
  std::string ConsoleAgain() const;
  std::string LeaveScreen() const;
  void PrepareEmergencyReset() const;
  void AskScreenReturns();

  TerminalCapabilities capabilities_;
  std::string consoleBefore_;  // written before the full screen was first taken
  // What the cursor report awaited answers: where the console's cursor stands, then whether
  // the normal screen comes back from the alternate one.
  enum class Asked { Nothing, ConsoleCursor, ScreenReturns };
  Asked asked_ = Asked::Nothing;
  struct {
    int row = 0;
    int col = 0;
  } console_;                  // the console's cursor, counted from 1; 0 while unknown
  std::string consoleCursor_;  // the move back to it and a clear below; empty while unknown
  bool normalScreenReturns_ = false;
  screen* screen_ = nullptr;
  bool active_ = false;
  bool lent_ = false;
  termios childModes_{};
  bool inputBorrowed_ = false;
  bool mouse_ = false;
  bool mouseHeld_ = false;
};

}  // namespace kor
