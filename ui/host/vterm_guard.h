// What libvterm 0.1.4 must not be given, taken out of a hosted child's bytes on their way in:
// - a repeat (CSI n b): libvterm loops for ever on one with nothing to repeat and loses a
//   character after one that reaches the margin; each is written out as the characters it
//   repeats, as a terminal shows them, and one with nothing to repeat is left out;
// - more than sixteen arguments, past which libvterm writes out of its array: a terminal keeps
//   the first ones, and so does the guard;
// - a designation of ASCII while G0 is ASCII already (curses sends one with every plain
//   rendition), after which libvterm loses combining marks: it changes nothing on a terminal,
//   so a CAN stands in for it (ending a string it may have ended, as the escape would);
// - a C1 control in UTF-8 (U+0080 to U+009F), which libvterm prints as a character one column
//   wide to the left, and in insert mode then writes out of its screen: no terminal shows one.
// For that the guard reads sequences as libvterm does and passes each on whole or not at all:
// libvterm is never left inside one that the guard has finished with.
// Reading them, it also tells where in its bytes printable ASCII stands outside any sequence,
// for as long as nothing the child has sent changes how libvterm prints it at the cursor.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kor {

class VTermGuard {
 public:
  static constexpr int kMostArguments = 16;

  // The bytes for libvterm. A sequence cut off at the end is kept back until the rest comes.
  std::string Pass(std::string_view bytes);
  // Forgets the sequence under way, as the CAN that the caller then sends libvterm ends it.
  void Cancel() { Finished(); }

  // Printable ASCII in the last Pass's bytes, outside any sequence, that libvterm prints plainly:
  // each character in the cell at the cursor, in the pen, the cursor one column on. None from
  // the bytes on where the child sent anything that may change that (a mode, a character set,
  // margins, origin mode, protection: anything but the common sequences of text, colour and
  // erasing), or ill-formed UTF-8, which libvterm reads differently as its input is cut.
  struct TextRun {
    std::size_t offset = 0;
    std::size_t length = 0;
  };
  const std::vector<TextRun>& PlainRuns() const { return runs_; }

 private:
  enum class State { Ground, Escape, Csi, String };
  void Step(char byte, std::string& out);
  std::size_t PlainText(std::string_view bytes, std::string& out);
  void Ground(char byte, std::string& out);
  void PassLead(std::string& out);
  void Escape(char byte, std::string& out);
  void Csi(char byte, std::string& out);
  void String(char byte, std::string& out);
  bool Interrupted(char byte, std::string& out);
  void Hold(char byte);
  void EndEscape(std::string& out);
  void EndCsi(char final, std::string& out);
  bool Repeat(std::string& out);
  void Finished();
  void Control(char byte, std::string& out);

  State state_ = State::Ground;
  std::string last_;       // the last character printed, which a repeat repeats
  std::string character_;  // the UTF-8 character being read
  int utf8Left_ = 0;       // continuation bytes still to come
  char32_t utf8_ = 0;
  bool leadHeld_ = false;     // C2h, passed on once the next text shows it starts no C1 control
  std::string held_;          // the escape or control sequence read so far
  int separators_ = 0;        // of the control sequence held
  bool afterString_ = false;  // the sequence held ends a string libvterm is in
  bool g0Ascii_ = true;
  bool plain_ = true;  // nothing has changed how libvterm prints text
  std::vector<TextRun> runs_;
};

}  // namespace kor
