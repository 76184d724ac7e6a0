// The painter's codes as an ANSI terminal (xterm) takes them, so that what the painter sends
// can be fed to an emulator and read back.
#pragma once

#include <string>

#include "ui/terminal/terminal_painter.h"

namespace kor::test {

inline TerminalCodes AnsiCodes() {
  const auto parameter = [](const char* before, const char* after) {
    return [before, after](int value) { return before + std::to_string(value) + after; };
  };
  return {
      .reset = "\x1b[m",
      .defaultColours = "\x1b[39;49m",
      .bold = "\x1b[1m",
      .blink = "\x1b[5m",
      .reverse = "\x1b[7m",
      .underline = "\x1b[4m",
      .clear = "\x1b[H\x1b[2J",
      .hideCursor = "\x1b[?25l",
      .showCursor = "\x1b[?25h",
      .carriageReturn = "\r",
      .moveTo =
          [](int row, int col) {
            return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
          },
      .moveToColumn = [](int col) { return "\x1b[" + std::to_string(col + 1) + "G"; },
      .moveRight = parameter("\x1b[", "C"),
      .foreground = parameter("\x1b[38;5;", "m"),
      .background = parameter("\x1b[48;5;", "m"),
      .enableLineDrawing = "",
      .lineDrawingOn = "\x1b(0",
      .lineDrawingOff = "\x1b(B",
  };
}

}  // namespace kor::test
