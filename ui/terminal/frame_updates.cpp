#include "ui/terminal/frame_updates.h"

#include <algorithm>
#include <array>

namespace kor {
namespace {

constexpr int kLongestGap = 3;

}  // namespace

std::optional<Attr> BlankToClearWith(std::span<const Cell> frame, ColourScheme scheme) {
  std::array<int, 256> blanks{};
  for (const Cell& cell : frame) {
    if (cell.ch == ' ') ++blanks[cell.attr];
  }
  const auto attr =
      static_cast<Attr>(std::max_element(blanks.begin(), blanks.end()) - blanks.begin());
  const CellLook look = LookOf(scheme, attr);
  if (look.invisible || look.pen.bold || look.pen.blink || look.pen.reverse) return std::nullopt;
  return attr;
}

bool RewritesGap(std::span<const Cell> row, int last, int next, std::size_t moveCost) {
  const int gap = next - last - 1;
  if (last < 0 || gap > kLongestGap) return false;
  const Attr attr = row[static_cast<std::size_t>(last)].attr;
  for (int col = last + 1; col < next; ++col) {
    if (row[static_cast<std::size_t>(col)].attr != attr) return false;
  }
  return static_cast<std::size_t>(gap) < moveCost;
}

}  // namespace kor
