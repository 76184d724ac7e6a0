#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/help/help_viewer_fixture.h"
#include "ui/help/help_viewer_internal.h"

namespace kor::test {
namespace {

std::string Repeat(const std::string& part, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += part;
  return text;
}

std::string NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return Lines(lines);
}

// Height 15 less two frame rows leaves 13 text rows a page. The end mark is added here, so callers
// pass the text without it.
HelpPageMap MapOf(const std::string& text) {
  HelpRecord help;
  help.header.windowWidth = 60;
  help.height = 15;
  help.colours = kHelpColours;
  help.text.assign(text.begin(), text.end());
  help.text.push_back(kHelpEndMark);
  HelpPageMap map;
  BuildPageMap(help, map);
  return map;
}

struct PageCase {
  const char* name;
  std::string text;
  int pages;
};

TEST(HelpPageMap, CountsPages) {
  // A line break or form feed that closes a full page opens no extra one: 13 closed lines stay at
  // 1 page, and a form feed behind them followed by text gives 2, not 3. Leading form feeds make
  // no empty pages, and counting stops at 99.
  const PageCase cases[] = {
      {"14 lines", NumberedLines(14), 2},
      {"13 lines ending with a line break", NumberedLines(13), 1},
      {"a page break right after a full page", NumberedLines(13) + "\f" + "more", 2},
      {"a page break inside a page", "a\fb", 2},
      {"page breaks at the top", "\f\fa", 1},
      {"no text", "", 1},
      {"only page breaks", "\f\f", 1},
      {"more than 99 pages", Repeat("p\f", 120), 99},
  };
  for (const auto& c : cases) {
    const HelpPageMap map = MapOf(c.text);
    EXPECT_EQ(map.pageCount, c.pages) << c.name;
    // The entry after the last page's start holds that page's end, which may lie at most just
    // behind the end mark.
    EXPECT_LE(map.pageStarts[map.pageCount], c.text.size() + 1) << c.name;
  }
}

TEST(HelpPageMap, ATextWithoutPagesGetsOneEmptyPage) {
  const HelpPageMap map = MapOf("\f\f");
  ASSERT_EQ(map.pageCount, 1);
  EXPECT_EQ(map.pageStarts[0], map.pageStarts[1]);
}

TEST(HelpPageMap, RecordsCrossReferencesWhereTheirWordsStart) {
  // Thirteen lines fill page 1. The lone line break then takes row 1 of page 2, so both references
  // land on row 2.
  const HelpPageMap map =
      MapOf(NumberedLines(13) + "\r" + LineWithRefs({{5, 7, "ab"}, {30, 0, "cd"}}));
  ASSERT_EQ(map.crossRefCount, 2);
  EXPECT_EQ(map.crossRefs[0].page, 2);
  EXPECT_EQ(map.crossRefs[0].row, 2);
  EXPECT_EQ(map.crossRefs[0].column, 5);
  EXPECT_EQ(map.crossRefs[0].target, 7);
  EXPECT_EQ(map.crossRefs[1].column, 30);
  EXPECT_EQ(map.crossRefs[1].target, 0);
}

TEST(HelpPageMap, KeepsFiftyCrossReferences) {
  EXPECT_EQ(MapOf(Repeat(HelpCrossRef(1, "x") + "\r", 60)).crossRefCount, 50);
}

// A text cut short stays inside its buffer: behind it the text counts as ended.
TEST(HelpPageMap, ATextWithoutEndMarkIsReadOnlyToItsEnd) {
  MemoryBackend backend;
  ScreenInit(&backend);
  // The texts end right after a target mark, halfway through its two-byte number, inside reference
  // words that are never closed, and at a page break.
  for (const std::string text : {"abc\x04", "ab\x04\x01", "x\x05ref", "x\r\f"}) {
    HelpRecord help;
    help.header.windowWidth = 60;
    help.height = 15;
    help.colours = kHelpColours;
    help.text.assign(text.begin(), text.end());
    HelpPageMap map;
    BuildPageMap(help, map);
    ASSERT_GE(map.pageCount, 1) << text;
    map.current = map.crossRefCount;
    const Rect inner{11, 8, 68, 20};
    for (map.page = 1; map.page <= map.pageCount; ++map.page) DrawHelpPage(help, map, inner);
    if (map.current != 0) DrawCrossRef(help, map, inner, map.current);
  }
}

using HelpPageTest = HelpViewerTest;

constexpr char kLine[] = "\xCD\xCD\xCD\xCD\xCD";

TEST_F(HelpPageTest, PageIndicatorShowsTheWayToOtherPages) {
  Open(TopicsOf({NumberedLines(30)}));
  Script({kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyPgDn, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(IndicatorOf(At(0)), std::string(kLine) + " PgDn ");
  EXPECT_EQ(Line(At(0), 1), " line 1");
  EXPECT_EQ(Line(At(0), 13), " line 13");
  EXPECT_EQ(IndicatorOf(At(1)), " PgUp/PgDn ");
  EXPECT_EQ(Line(At(1), 1), " line 14");
  EXPECT_EQ(IndicatorOf(At(2)), " PgUp " + std::string(kLine));
  EXPECT_EQ(Line(At(2), 1), " line 27");
  EXPECT_EQ(Line(At(2), 5), "");
  EXPECT_EQ(At(3), At(2)) << "PgDn on the last page";
}

TEST_F(HelpPageTest, HomeEndAndPgUpMoveAmongPages) {
  Open(TopicsOf({NumberedLines(30)}));
  Script({kKeyPgUp, kKeyEnd, kKeyPgUp, kKeyHome, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(At(1), At(0)) << "PgUp on page 1";
  EXPECT_EQ(Line(At(2), 1), " line 27");
  EXPECT_EQ(Line(At(3), 1), " line 14");
  EXPECT_EQ(Line(At(4), 1), " line 1");
}

TEST_F(HelpPageTest, OnePageShowsNoIndicator) {
  Open(TopicsOf({NumberedLines(13)}));
  Script({kKeyPgDn, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(IndicatorOf(At(0)), std::string(kLine) + "\xCD" + kLine);
  EXPECT_EQ(At(1), At(0));
}

TEST_F(HelpPageTest, NarrowWindowShowsNoIndicator) {
  HelpFileSource source = TopicsOf({NumberedLines(14)});
  source.windowWidth = 16;
  Open(source);
  Script({kKeyPgDn, kKeyEsc});
  EXPECT_TRUE(Show(1));
  // The window has 14 cells between its bottom corners. All of them must stay frame line, while
  // PgDn still turns the page.
  for (const Shot& shot : shots) {
    for (int col = kLeft + 1; col < Right(); ++col) {
      EXPECT_EQ(CellOf(shot, col, kBottom).ch, kDefaultFrameChars[4]) << col;
    }
  }
  EXPECT_EQ(Line(At(1), 1), " line 14");
}

TEST_F(HelpPageTest, TextBehindThePageLimitIsNeverShown) {
  std::string text;
  for (int page = 1; page <= 101; ++page) text += "page " + std::to_string(page) + "\f";
  Open(TopicsOf({text}));
  Script({kKeyEnd, kKeyPgDn, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(Line(At(1), 1), " page 99");
  EXPECT_EQ(IndicatorOf(At(1)), " PgUp " + std::string(kLine));
  EXPECT_EQ(At(2), At(1));
}

TEST_F(HelpPageTest, LongLinesAreCutNotWrapped) {
  // Of the 70 letters, 14 are dropped; they do not push the next line down a row.
  Open(TopicsOf({Lines({std::string(70, 'a'), "next"})}));
  Script({kKeyEsc});
  EXPECT_TRUE(Show(1));
  // Text runs from inner column 2 to inner column 57 of a 60-column window.
  EXPECT_EQ(Line(At(0), 1), " " + std::string(56, 'a'));
  EXPECT_EQ(Line(At(0), 2), " next");
}

TEST_F(HelpPageTest, EmphasisMarksColourTheirText) {
  Open(TopicsOf({"\x01one\x02two\x02\x01plain\x03three"}));
  Script({kKeyEsc});
  EXPECT_TRUE(Show(1));
  const int y = Inner().y1;
  const int x = Inner().x1 + 1;
  EXPECT_EQ(CellOf(At(0), x, y).attr, kHelpColours.emphasis[0]);
  EXPECT_EQ(CellOf(At(0), x + 3, y).attr, kHelpColours.emphasis[1]);
  EXPECT_EQ(CellOf(At(0), x + 6, y).attr, kTextAttr);
  EXPECT_EQ(CellOf(At(0), x + 11, y).attr, kHelpColours.emphasis[2]);
  EXPECT_EQ(Line(At(0), 1), " onetwoplainthree");
}

TEST_F(HelpPageTest, WithoutCrossReferencesMovingAndFollowingDoNothing) {
  Open(TopicsOf({NumberedLines(3)}));
  Script({kKeyEnter, kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 7u);
  for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_EQ(At(i), At(0)) << i;
}

// Cross-references at (row 2, column 5), (2, 30), (4, 10) and (4, 40).
std::string FourRefs() {
  return Lines({"", LineWithRefs({{5, 1, "R1"}, {30, 1, "R2"}}), "",
                LineWithRefs({{10, 1, "R3"}, {40, 1, "R4"}})});
}

struct MoveCase {
  int from;  // reached with Right from R1
  Key key;
  const char* expected;
};

TEST_F(HelpPageTest, ArrowsMoveAmongCrossReferences) {
  const MoveCase cases[] = {
      {2, kKeyDown, "R4"},  {1, kKeyDown, "R3"}, {3, kKeyUp, "R1"}, {4, kKeyDown, "R2"},
      {4, kKeyRight, "R1"}, {1, kKeyLeft, "R4"}, {1, kKeyUp, "R3"}, {2, kKeyUp, "R3"},
  };
  Open(TopicsOf({FourRefs()}));
  for (const auto& c : cases) {
    ForgetReads();
    for (int i = 1; i < c.from; ++i) Script({kKeyRight});
    Script({c.key, kKeyEsc});
    EXPECT_TRUE(Show(1));
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(c.from + 1));
    EXPECT_EQ(CurrentRefOf(At(0)), "R1");
    EXPECT_EQ(CurrentRefOf(shots.back()), c.expected) << "from R" << c.from;
  }
}

// Screen readers follow the cursor, hidden as it is: it sits on the current cross-reference's
// first character, and on the page's first text cell when the page has none.
TEST_F(HelpPageTest, TheCursorIsOnTheCurrentCrossReference) {
  Open(TopicsOf({FourRefs(), "no references"}));
  Script({kKeyRight, kKeyRight, kKeyRight, kKeyRight, kKeyEsc});
  EXPECT_TRUE(Show(1));
  const int x = Inner().x1 - 1;
  const int y = Inner().y1 - 1;
  const std::pair<int, int> expected[] = {
      {x + 5, y + 2}, {x + 30, y + 2}, {x + 10, y + 4}, {x + 40, y + 4}, {x + 5, y + 2}};
  ASSERT_EQ(cursors.size(), std::size(expected));
  for (std::size_t read = 0; read < std::size(expected); ++read) {
    EXPECT_EQ(CursorAt(read), expected[read]) << "at read " << read;
    const auto [col, row] = CursorAt(read);
    EXPECT_EQ(CellOf(At(read), col, row).attr, kCurrentRefAttr) << "at read " << read;
  }
  ForgetReads();
  Script({kKeyEsc});
  EXPECT_TRUE(Show(2));
  EXPECT_EQ(CursorAt(0), std::make_pair(Inner().x1 + 1, Inner().y1));
}

TEST_F(HelpPageTest, MovingRedrawsOnlyTheTwoCrossReferences) {
  Open(TopicsOf({FourRefs()}));
  Script({kKeyRight, kKeyEsc});
  EXPECT_TRUE(Show(1));
  // The expected screen is the first shot with just the colours of R1 and R2 exchanged, two cells
  // each. Comparing whole screens catches a change anywhere else.
  Shot expected = At(0);
  const int row = Inner().y1 + 1;
  for (int col : {Inner().x1 + 4, Inner().x1 + 5}) {
    expected[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)].attr = kRefAttr;
  }
  for (int col : {Inner().x1 + 29, Inner().x1 + 30}) {
    expected[static_cast<std::size_t>((row - 1) * kScreenCols + col - 1)].attr = kCurrentRefAttr;
  }
  EXPECT_EQ(At(1), expected);
}

TEST_F(HelpPageTest, CrossReferenceOverALineBreakIsDrawnOnBothRows) {
  // The words cover two rows but count as one reference: the second Right wraps from x back to
  // both parts.
  Open(TopicsOf({"see " + HelpCrossRef(1, "one\rtwo") + " and " + HelpCrossRef(1, "x")}));
  Script({kKeyRight, kKeyRight, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(CurrentRefOf(At(0)), "one|two");
  EXPECT_EQ(CurrentRefOf(At(1)), "x");
  EXPECT_EQ(CurrentRefOf(At(2)), "one|two");
}

TEST_F(HelpPageTest, TheFiftyFirstCrossReferenceIsColouredButNeverCurrent) {
  std::vector<std::string> lines;
  for (int row = 0; row < 13; ++row) {
    std::vector<PlacedRef> refs;
    for (int i = 0; i < 4; ++i) {
      const int n = row * 4 + i + 1;
      // Row 13 would hold numbers 49 to 52; the limit leaves r49, r50 and r51 there.
      if (n <= 51) refs.push_back({2 + i * 6, 1, std::string("r").append(std::to_string(n))});
    }
    if (!refs.empty()) lines.push_back(LineWithRefs(refs));
  }
  Open(TopicsOf({Lines(lines)}));
  // Left from r1 wraps to r50, and Right from r50 wraps to r1, so r51 is passed over in both
  // directions.
  Script({kKeyLeft, kKeyRight, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(CurrentRefOf(At(1)), "r50");
  EXPECT_EQ(CurrentRefOf(At(2)), "r1");
  // r51 is the third cross-reference of row 13.
  const int x = Inner().x1 + 13;
  EXPECT_EQ(CellOf(At(1), x, Inner().y1 + 12).ch, 'r');
  EXPECT_EQ(CellOf(At(1), x, Inner().y1 + 12).attr, kRefAttr);
}

}  // namespace
}  // namespace kor::test
