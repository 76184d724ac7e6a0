// What a child hosted on a terminal of the program's own needs of the real one: its session,
// its painter, what it can show. The terminal backend is the one real terminal.
#pragma once

#include "ui/terminal/glyph_set.h"
#include "ui/terminal/terminal_painter.h"
#include "ui/terminal/terminal_session.h"

namespace kor {

// Colours as the terminal can show them.
enum class ColourDepth { None, Eight, Sixteen, Palette256, Direct };

class RealTerminal {
 public:
  virtual TerminalSession& Session() = 0;
  virtual TerminalPainter& Painter() = 0;
  virtual ColourDepth Colours() const = 0;
  virtual bool Utf8() const = 0;
  // How any character is sent where the locale is not UTF-8.
  virtual const CharacterGlyphs& Glyphs() const = 0;
  // From HostBegins the host paints the whole terminal; after HostEnds the cell screen is
  // painted whole again at the next frame, for the size the terminal has then, and keys typed
  // meanwhile are not the screen's.
  virtual void HostBegins() = 0;
  virtual void HostEnds() = 0;
  // The terminal's size as it is now.
  virtual TerminalSize Size() = 0;

 protected:
  ~RealTerminal() = default;
};

// Null until the terminal backend is made, and while the terminal is not in the full screen.
RealTerminal* TheRealTerminal();

}  // namespace kor
