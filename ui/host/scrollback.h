// Lines a hosted child's terminal no longer shows, kept compactly: the characters as UTF-8
// and the colours and marks as runs, not as the emulator's cells. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/host/child_emulator.h"

namespace kor {

// Lines kept, the last screen's among them: a long report's worth; at about 150 bytes a line
// of text, some 300 kB at most.
constexpr std::size_t kScrollbackLines = 2000;

class Scrollback {
 public:
  explicit Scrollback(std::size_t cap = kScrollbackLines) : cap_(cap) {}

  // A line of cells, left to right; the oldest goes once there are more than the cap.
  void Add(std::span<const ChildCell> cells);
  // The same for a line of printable ASCII, every cell in the look of one.
  void AddText(std::string_view text, const ChildCell& look);
  void Clear() { lines_.clear(); }
  std::size_t Size() const { return lines_.size(); }
  std::size_t Cap() const { return cap_; }
  // Line index (0 the oldest) as cols cells; blanks where it was shorter.
  std::vector<ChildCell> Line(std::size_t index, int cols) const;
  // What the kept lines take in memory.
  std::size_t Bytes() const;

 private:
  // The marks from col to the next run's col.
  struct Run {
    std::uint16_t col = 0;
    std::uint8_t marks = 0;
    ChildColour fg, bg;
  };
  struct KeptLine {
    std::string text;  // a character a column; a combining one after kCombines
    std::vector<Run> runs;
  };
  static Run RunOf(std::uint16_t col, const ChildCell& cell);
  KeptLine Room();

  std::size_t cap_;
  std::deque<KeptLine> lines_;
};

}  // namespace kor
