/*
 * Checks what the menu puts on the screen: frames, headers, colours, help lines and the cells
 * restored when it is erased. Each test builds a small root panel, runs a choice that ends with
 * Alt-Q, and then reads characters and attributes back. Some fill the screen with a pattern and
 * take a snapshot first, so that a cell changed by mistake can be told from an untouched one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/screen_text.h"
#include "tests/unit/menu/menu_fixture.h"
#include "ui/menu/menu.h"

namespace kor {
namespace {

using test::AttrAt;
using test::Changed;
using test::Inside;
using test::kAltQ;
using test::kPullDownFrame;
using test::kTestColours;
using test::RectText;
using test::RowText;
using test::Snapshot;

using MenuDisplayTest = test::MenuTest;

// The frame of two entries from row 22 ends at 22 + 2 + 1 = 25, the row of the help line. Both
// write there, so erasing has to undo them in an order that brings back the original cells, not
// the frame or the help text.
TEST_F(MenuDisplayTest, APanelOverTheHelpRowClosesWithoutATrace) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(10, 22, 25, PanelLayout::Vertical, kPullDownFrame, kTestColours, "");
  MenuAddEntry("Hi", 1, 1, 1, "first help");
  MenuAddEntry("Ho", 2, 2, 2, "second help");
  MenuEndPanel();
  MenuReset(menu.get());
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Bar().y2, 25);
  EXPECT_EQ(RowText(25, 1, 10), "first help");  // the help line covers the bottom frame
  MenuErase(menu.get(), false);
  EXPECT_EQ(Snapshot(), background);
}

// A single framed panel at column 10, row 5, as the root of its own menu.
void BuildBox(MenuTree* menu, std::string_view header, std::uint8_t helpRow) {
  // Two labels of 2 characters give a box of 2 + 4 = 6 columns and 2 + 2 = 4 rows: columns 10 to
  // 15, rows 5 to 8. A help row of 0 means no help line.
  MenuAddPanel(10, 5, helpRow, PanelLayout::Vertical, kDefaultFrameChars, kTestColours, header);
  MenuAddEntry("Hi", 1, 1, 1, "first help");
  MenuAddEntry("Ho", 2, 2, 2, "second help");
  MenuEndPanel();
  MenuReset(menu);
}

// Of the 4 columns between the corners the header takes 2, leaving one line character on each
// side. The attributes show that the header has a colour of its own, while the line beside it
// keeps the frame's.
TEST_F(MenuDisplayTest, AHeaderIsCentredInTheTopLine) {
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "ab", 0);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(RectText({10, 5, 15, 8}),
            "╒═ab═╕\n"
            "│ Hi │\n"
            "│ Ho │\n"
            "╘════╛");
  EXPECT_EQ(AttrAt(11, 5), 0x0F);
  EXPECT_EQ(AttrAt(12, 5), 0x0B);
  EXPECT_EQ(AttrAt(13, 5), 0x0B);
}

// The limit is the whole 6 columns, corners included, so "ABCDEF" replaces the top line. Reading
// columns 9 to 16 also shows that nothing spills over on either side.
TEST_F(MenuDisplayTest, AHeaderLongerThanThePanelIsCutToItsFullWidth) {
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "ABCDEFGHIJKLMNOP", 0);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(RowText(5, 9, 16), " ABCDEF ");
}

// Down redraws both entries, which would write a help line if one were wanted. All changed cells
// must lie inside the box.
TEST_F(MenuDisplayTest, WithoutAHelpRowNoHelpLineIsWritten) {
  test::FillPattern();
  const std::vector<Cell> background = Snapshot();
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "", 0);
  Script({kKeyDown, kAltQ});
  Choose();
  for (const auto& [col, row] : Changed(background, Snapshot())) {
    EXPECT_TRUE(Inside({10, 5, 15, 8}, col, row)) << col << "," << row;
  }
}

// The second entry would run from column 75 to 84, so its first 6 characters are drawn. The third
// starts at 85, past the screen, and can still become current.
TEST_F(MenuDisplayTest, EntriesPastTheRightEdgeAreCutOrNotDrawn) {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, PanelLayout::Horizontal, kNoFrameChars, kTestColours, "");
  MenuSetPanelWidth(80);
  MenuAddEntry("near", 2, 1, 1, "near help");
  MenuAddEntry("ABCDEFGHIJ", 75, 1, 2, "cut help");
  MenuAddEntry("far", 85, 1, 3, "far help");
  MenuEndPanel();
  MenuReset(menu.get());
  Script({kKeyRight, kKeyRight, kAltQ});
  Choose();
  EXPECT_EQ(RowText(1, 75, 80), "ABCDEF");
  // One read per scripted key: both moves were taken, the one to the invisible entry included.
  ASSERT_EQ(reads.size(), 3u);
  EXPECT_EQ(RowText(25, 1, 8), "cut help");  // the far entry wrote no help line
  EXPECT_EQ(AttrAt(75, 1), 0x0E);            // redrawn as a plain entry, A its hot letter
  EXPECT_EQ(AttrAt(76, 1), 0x0B);
  EXPECT_EQ(Bar().current->label, "far");
}

// The hook receives the label with its surrounding blanks and its result is what gets drawn. " Hi
// " is cut to 3 characters and key 1 is appended, which gives " Hi1" and keeps the width of 4.
TEST_F(MenuDisplayTest, TheDisplayHookGetsThePositionedTextAndTheKey) {
  std::vector<std::string> seen;
  menu = MenuCreate({}, [&](std::string_view text, std::uint32_t key) {
    seen.emplace_back(text);
    return std::string(text.substr(0, 3)) + std::to_string(key);
  });
  BuildBox(menu.get(), "", 0);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(seen, (std::vector<std::string>{" Hi ", " Ho "}));
  EXPECT_EQ(RowText(6, 11, 14), " Hi1");
  EXPECT_EQ(RowText(7, 11, 14), " Ho2");
}

// Changing the flag after MenuReset leaves an unselectable entry current. Opening must move on to
// "Ho", draw "Hi" in the colour for unselectable entries and show the help of the entry really
// highlighted.
TEST_F(MenuDisplayTest, AnUnselectableCurrentEntryIsSkippedOnOpening) {
  menu = MenuCreate({}, nullptr);
  BuildBox(menu.get(), "", 25);
  Bar().first->selectable = false;
  Script({kAltQ});
  Choose();
  EXPECT_EQ(Bar().current->label, "Ho");
  for (int col = 11; col <= 14; ++col) EXPECT_EQ(AttrAt(col, 6), 0x03) << col;
  for (int col = 11; col <= 14; ++col) EXPECT_EQ(AttrAt(col, 7), 0x70) << col;
  EXPECT_EQ(RowText(25, 1, 11), "second help");
}

}  // namespace
}  // namespace kor
