#include "ui/host/scrollback.h"

#include <algorithm>
#include <optional>

#include "ui/screen/cp437.h"

namespace kor {
namespace {

// Marks a combining character, kept with the one before it; no cell holds a control.
constexpr char kCombines = '\x01';

enum Mark : std::uint8_t { kBold = 1, kUnderline = 2, kBlink = 4, kReverse = 8, kWide = 16 };

std::uint8_t MarksOf(const ChildCell& cell) {
  return static_cast<std::uint8_t>((cell.bold ? kBold : 0) | (cell.underline ? kUnderline : 0) |
                                   (cell.blink ? kBlink : 0) | (cell.reverse ? kReverse : 0) |
                                   (cell.width == 2 ? kWide : 0));
}

bool SameLook(const ChildCell& a, const ChildCell& b) {
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline &&
         a.blink == b.blink && a.reverse == b.reverse && (a.width == 2) == (b.width == 2);
}

bool Blank(const ChildCell& cell) {
  return cell == ChildCell{};
}

}  // namespace

Scrollback::Run Scrollback::RunOf(std::uint16_t col, const ChildCell& cell) {
  Run run;
  run.col = col;
  run.marks = MarksOf(cell);
  run.fg = cell.fg;
  run.bg = cell.bg;
  return run;
}

// Once full, the oldest line's room takes the new one: a flood scrolls off a line for each one
// it writes.
Scrollback::KeptLine Scrollback::Room() {
  KeptLine line;
  if (lines_.size() == cap_) {
    line = std::move(lines_.front());
    lines_.pop_front();
    line.text.clear();
    line.runs.clear();
  }
  return line;
}

void Scrollback::Add(std::span<const ChildCell> cells) {
  if (cap_ == 0) return;
  std::size_t length = cells.size();
  while (length > 0 && Blank(cells[length - 1])) --length;
  KeptLine line = Room();
  line.text.reserve(length);
  const ChildCell* look = nullptr;  // the cell the last run took its look from
  for (std::size_t col = 0; col < length; ++col) {
    const ChildCell& cell = cells[col];
    if (cell.width == 0) continue;  // a wide character's right half
    if (look == nullptr || !SameLook(cell, *look)) {
      line.runs.push_back(RunOf(static_cast<std::uint16_t>(col), cell));
      look = &cell;
    }
    if (cell.chars[0] >= U' ' && cell.chars[0] < 0x80 && cell.chars[1] == 0) {
      line.text.push_back(static_cast<char>(cell.chars[0]));
      continue;
    }
    AppendUtf8(line.text, cell.chars[0] == 0 ? U' ' : cell.chars[0]);
    for (std::size_t i = 1; i < cell.chars.size() && cell.chars[i] != 0; ++i) {
      line.text += kCombines;
      AppendUtf8(line.text, cell.chars[i]);
    }
  }
  lines_.push_back(std::move(line));
}

void Scrollback::AddText(std::string_view text, const ChildCell& look) {
  if (cap_ == 0) return;
  std::size_t length = text.size();
  while (length > 0 && text[length - 1] == ' ' && Blank(look)) --length;
  KeptLine line = Room();
  line.text.assign(text.substr(0, length));
  if (length > 0) line.runs.push_back(RunOf(0, look));
  lines_.push_back(std::move(line));
}

std::vector<ChildCell> Scrollback::Line(std::size_t index, int cols) const {
  std::vector<ChildCell> cells(static_cast<std::size_t>(std::max(cols, 0)));
  if (index >= lines_.size()) return cells;
  const KeptLine& line = lines_[index];
  std::size_t pos = 0;
  std::size_t run = 0;
  std::size_t col = 0;
  std::size_t combined = 0;
  while (pos < line.text.size()) {
    const bool combining = line.text[pos] == kCombines;
    if (combining) ++pos;
    const std::optional<char32_t> decoded = DecodeUtf8(line.text, pos);
    if (!decoded) ++pos;
    const char32_t ch = decoded.value_or(U'\xFFFD');
    if (combining) {
      if (col > 0 && col <= cells.size() && combined < kCellChars) {
        cells[col - 1 - (cells[col - 1].width == 0 ? 1 : 0)].chars[combined++] = ch;
      }
      continue;
    }
    while (run + 1 < line.runs.size() && line.runs[run + 1].col <= col) ++run;
    if (run < line.runs.size() && line.runs[run].col > col) col = line.runs[run].col;
    if (col >= cells.size()) break;
    const Run& marks = line.runs[run];
    ChildCell& cell = cells[col];
    cell.chars = {ch};
    cell.fg = marks.fg;
    cell.bg = marks.bg;
    cell.bold = (marks.marks & kBold) != 0;
    cell.underline = (marks.marks & kUnderline) != 0;
    cell.blink = (marks.marks & kBlink) != 0;
    cell.reverse = (marks.marks & kReverse) != 0;
    combined = 1;
    ++col;
    if ((marks.marks & kWide) == 0) continue;
    cell.width = 2;
    if (col < cells.size()) {
      cells[col] = cell;
      cells[col].width = 0;
    } else {
      cell.width = 1;
    }
    ++col;
  }
  return cells;
}

std::size_t Scrollback::Bytes() const {
  std::size_t bytes = sizeof(*this);
  for (const KeptLine& line : lines_) {
    bytes += sizeof line + line.text.capacity() + line.runs.capacity() * sizeof(Run);
  }
  return bytes;
}

}  // namespace kor
