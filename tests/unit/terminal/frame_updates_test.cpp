#include "ui/terminal/frame_updates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace kor {
namespace {

TEST(FrameUpdatesTest, AClearPaintsTheCommonestBlankWhereColoursAloneShowIt) {
  std::vector<Cell> frame(100, Cell{' ', 0x17});
  frame[0] = Cell{'A', 0x70};
  for (int i = 1; i < 40; ++i) frame[static_cast<std::size_t>(i)] = Cell{' ', 0x70};
  EXPECT_EQ(BlankToClearWith(frame, ColourScheme::Sixteen), Attr{0x17});
  EXPECT_EQ(BlankToClearWith(frame, ColourScheme::Eight), Attr{0x17});
  EXPECT_EQ(BlankToClearWith(frame, ColourScheme::None), std::nullopt) << "reverse";
  std::fill(frame.begin(), frame.end(), Cell{' ', 0x9F});
  EXPECT_EQ(BlankToClearWith(frame, ColourScheme::Sixteen), std::nullopt) << "blink";
  EXPECT_EQ(BlankToClearWith(frame, ColourScheme::Eight), std::nullopt) << "bold";
}

TEST(FrameUpdatesTest, RewritesAShortGapOfOneAttributeWhereThatIsCheaperThanMoving) {
  std::vector<Cell> row(10, Cell{'x', 0x17});
  row[8].attr = 0x70;
  struct Case {
    int last, next;
    std::size_t moveCost;
    bool rewrites;
  };
  const Case cases[] = {
      {-1, 3, 8, false},                                      // nothing written yet in the row
      {0, 4, 4, true},   {0, 4, 3, false}, {0, 5, 8, false},  // three cells at most
      {2, 4, 2, true},   {6, 9, 8, false},                    // a cell of another attribute
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RewritesGap(row, c.last, c.next, c.moveCost), c.rewrites)
        << c.last << " to " << c.next << ", a move of " << c.moveCost;
  }
}

}  // namespace
}  // namespace kor
