#include "tests/e2e/menu_screen.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace kor::e2e {
namespace {

// The low hex digit is the foreground and the high one the background, so 0x70 is black (0) on
// light grey (7).
constexpr int kFrameAttr = 0x0F;       // white on black
constexpr int kTextAttr = 0x0B;        // light cyan on black
constexpr int kHighlightAttr = 0x70;   // black on light grey
constexpr int kHotAttr = 0x0E;         // yellow on black
constexpr int kHelpAttr = 0x0F;        // white on black
constexpr int kBackgroundAttr = 0x10;  // black on blue
constexpr int kDoubleLineRow = 3;

// Area, picture and items must agree, as the facts index them without checks. File's area covers
// rows 3 to 8, so its picture has 6 lines: two of frame and one for each of its 4 items. It covers
// columns 2 to 16, so a line is 15 characters wide. The areas start on row 3, where the top frame
// line takes the place of the background's double line.
std::vector<PullDown> MakePullDowns() {
  return {
      {"File",
       " File ",
       2,
       U'F',
       "Setup, About, Shell, Exit",
       {2, 3, 16, 8},
       {"╤═════════════╤",  //
        "│ Setup       │",  //
        "│ About       │",  //
        "│ Shell Alt-S │",  //
        "│ Exit  Alt-Q │",  //
        "╘═════════════╛"},
       {{"Setup", 5, "Setup KorTools"},
        {"About", 1, "About KorUtils"},
        {"Shell Alt-S", 1, "Shell to DOS. Use EXIT to return from shell."},
        {"Exit  Alt-Q", 1, "Exit KorUtils"}}},
      {"KorUtils",
       " KorUtils ",
       9,
       U'K',
       "Nodify, KorEd, Dirax, Phrasely, KorMenu",
       {9, 3, 20, 12},
       {"╤══════════╤",  //
        "│ Nodify   │",  //
        "│ KorEd    │",  //
        "│ Phrasely │",  //
        "│ KorMenu  │",  //
        "│ Dirax    │",  //
        "│ KorFile  │",  //
        "│ RostPack │",  //
        "│ Logon    │",  //
        "╘══════════╛"},
       {{"Nodify", 1, "Nodify Korvan nodes"},
        {"KorEd", 1, "Korvan user editor"},
        {"Phrasely", 1, "Korvan language editor"},
        {"KorMenu", 4, "Korvan menu editor"},
        {"Dirax", 1, "Korvan file editor"},
        {"KorFile", 2, "Korvan file base utility"},
        {"RostPack", 1, "Korvan user base compactor"},
        {"Logon", 3, "Local logon to Korvan"}}},
      {"Mail",
       " Mail ",
       20,
       U'M',
       "Pack, Unpack",
       {20, 3, 37, 10},
       {"╤════════════════╤",  //
        "│ KorMail  -scan │",  //
        "│ KorMail  -toss │",  //
        "│ KorNet -export │",  //
        "│ KorNet -import │",  //
        "│ BasePak        │",  //
        "│ KorLink        │",  //
        "╘════════════════╛"},
       {{"KorMail  -scan", 11, "Scan message base for waiting echomail"},
        {"KorMail  -toss", 11, "Toss echomail into message base"},
        {"KorNet -export", 9, "Export netmail from message base"},
        {"KorNet -import", 9, "Import netmail into message base"},
        {"BasePak", 1, "Korvan message base compactor"},
        {"KorLink", 4, "Korvan reply linker"}}},
  };
}

// Bytes equal columns only for ASCII, so this suits the bar labels but not the picture lines,
// whose frame characters take several bytes.
int Length(std::string_view ascii) {
  return static_cast<int>(ascii.size());
}

// A label in the body colour with its hot letter at hotCol picked out.
ScreenFact LabelColours(int row, int col1, int col2, int hotCol) {
  // The cells left and right of the hot letter are checked apart from it, so a highlight or a hot
  // colour spreading by one column is noticed.
  return AllOf({CellsInAttr({col1, row, hotCol - 1, row}, kTextAttr),
                CellsInAttr({hotCol, row, hotCol, row}, kHotAttr),
                CellsInAttr({hotCol + 1, row, col2, row}, kTextAttr)});
}

// Cases hold copies of the pull-downs.
bool Same(const PullDown& a, const PullDown& b) {
  // Names are compared as text: == on the two char pointers would compare addresses.
  return std::string_view(a.name) == b.name;
}

bool Inside(Area area, int col, int row) {
  // Both ends are inclusive. An area with col2 below col1, such as {0, 0, -1, -1}, therefore
  // contains no cell.
  return col >= area.col1 && col <= area.col2 && row >= area.row1 && row <= area.row2;
}

std::string Where(int col, int row) {
  return "column " + std::to_string(col) + " row " + std::to_string(row);
}

}  // namespace

const std::vector<PullDown>& PullDowns() {
  // The vector lives until the program ends and is never changed, so pointers and references to
  // its entries, as the test cases keep them, stay valid.
  static const std::vector<PullDown> pullDowns = MakePullDowns();
  return pullDowns;
}

const PullDown& FilePullDown() {
  return PullDowns()[0];
}

const PullDown& KorUtilsPullDown() {
  return PullDowns()[1];
}

const PullDown& MailPullDown() {
  return PullDowns()[2];
}

int BarIndex(const PullDown& pullDown) {
  const auto& all = PullDowns();
  const auto found = std::find_if(all.begin(), all.end(),
                                  [&](const PullDown& each) { return Same(each, pullDown); });
  // A pull-down whose name is not in the table gives the table's size, 3, which is no valid index.
  return static_cast<int>(found - all.begin());
}

ScreenFact AllOf(std::vector<ScreenFact> facts) {
  // The returned function owns the facts, so it can be run long after the locals they were built
  // from are gone.
  return [facts = std::move(facts)](const Emulator& screen) {
    std::string problems = Problems(screen, facts);
    // The last character is cut so that facts nested in other facts do not pile up endings; the
    // check matters because pop_back on an empty string is undefined.
    if (!problems.empty()) problems.pop_back();
    return problems;
  };
}

ScreenFact BarShows(const PullDown& current) {
  std::vector<ScreenFact> facts = {
      TextAt(1, 2, std::string("  File   KorUtils   Mail ") + std::string(kBarEnd - 25, ' '))};
  // Cells between the labels are checked too. The labels take columns 2-7, 9-18 and 20-25, so the
  // gaps come out as column 1, column 8, column 19 and, after the loop, 26 to 69.
  int gapStart = 1;
  for (const PullDown& entry : PullDowns()) {
    const int end = entry.barCol + Length(entry.barLabel) - 1;
    facts.push_back(CellsInAttr({gapStart, 2, entry.barCol - 1, 2}, kTextAttr));
    if (Same(entry, current)) {
      facts.push_back(CellsInAttr({entry.barCol, 2, end, 2}, kHighlightAttr));
    } else {
      // Bar labels start with a blank, so the hot letter is one column in: K of " KorUtils " is at
      // 10.
      facts.push_back(LabelColours(2, entry.barCol, end, entry.barCol + 1));
    }
    gapStart = end + 1;
  }
  facts.push_back(CellsInAttr({gapStart, 2, kBarEnd, 2}, kTextAttr));
  return AllOf(std::move(facts));
}

ScreenFact PullDownShows(const PullDown& pullDown, int current) {
  const Area area = pullDown.area;
  std::vector<ScreenFact> facts;
  for (int row = area.row1; row <= area.row2; ++row) {
    // TextAt compares the characters only; the colours are covered by the facts added below.
    facts.push_back(
        TextAt(area.col1, row, pullDown.picture[static_cast<std::size_t>(row - area.row1)]));
  }
  facts.push_back(CellsInAttr({area.col1, area.row1, area.col2, area.row1}, kFrameAttr));
  facts.push_back(CellsInAttr({area.col1, area.row2, area.col2, area.row2}, kFrameAttr));
  facts.push_back(CellsInAttr({area.col1, area.row1, area.col1, area.row2}, kFrameAttr));
  facts.push_back(CellsInAttr({area.col2, area.row1, area.col2, area.row2}, kFrameAttr));
  for (int i = 0; i < static_cast<int>(pullDown.items.size()); ++i) {
    const int row = area.row1 + 1 + i;
    // The label starts two columns right of the frame's left edge and hotPos counts from 1. For
    // Setup, 2 + 1 + 5 = 8, the column of its p.
    const int hotCol = area.col1 + 1 + pullDown.items[static_cast<std::size_t>(i)].hotPos;
    if (i == current) {
      // The highlight runs over the blanks beside the label and over the hot letter, which loses
      // its yellow. For File that is columns 3 to 15.
      facts.push_back(CellsInAttr({area.col1 + 1, row, area.col2 - 1, row}, kHighlightAttr));
    } else {
      facts.push_back(LabelColours(row, area.col1 + 1, area.col2 - 1, hotCol));
    }
  }
  return AllOf(std::move(facts));
}

ScreenFact HelpLineIs(const std::string& text) {
  std::string padded = text;
  // Padding makes leftovers of a longer, earlier help text fail the check. resize counts bytes, so
  // the text must be ASCII.
  padded.resize(kTermCols, ' ');
  return AllOf(
      {TextAt(1, kHelpRow, padded), CellsInAttr({1, kHelpRow, kTermCols, kHelpRow}, kHelpAttr)});
}

ScreenFact MenuTextShows(const PullDown& pullDown, int current) {
  std::vector<ScreenFact> facts;
  for (int row = pullDown.area.row1; row <= pullDown.area.row2; ++row) {
    facts.push_back(TextAt(pullDown.area.col1, row,
                           pullDown.picture[static_cast<std::size_t>(row - pullDown.area.row1)]));
  }
  std::string help = pullDown.items[static_cast<std::size_t>(current)].help;
  help.resize(kTermCols, ' ');
  facts.push_back(TextAt(1, kHelpRow, help));
  return AllOf(std::move(facts));
}

ScreenFact MenuShows(const PullDown& pullDown, int current) {
  // `current` must be a valid item index here, as it selects the help text without a check.
  return AllOf({BarShows(pullDown), PullDownShows(pullDown, current),
                HelpLineIs(pullDown.items[static_cast<std::size_t>(current)].help)});
}

ScreenFact BarOnlyShows(const PullDown& current) {
  std::vector<ScreenFact> facts = {BarShows(current), HelpLineIs(current.barHelp)};
  // The areas overlap, so a pull-down left open or half erased shows up in at least its own area.
  for (const PullDown& pullDown : PullDowns()) facts.push_back(BackgroundIn(pullDown.area));
  return AllOf(std::move(facts));
}

ScreenFact BackgroundIn(Area area, Area covered) {
  return [area, covered](const Emulator& screen) -> std::string {
    for (int row = area.row1; row <= area.row2; ++row) {
      for (int col = area.col1; col <= area.col2; ++col) {
        // Needed where two areas overlap: cells under the pull-down now open cannot show the
        // background.
        if (Inside(covered, col, row)) continue;
        const TermCell cell = screen.CellAt(col, row);
        // Row 3 crosses the pull-downs' top line and has its own picture and colour; the remaining
        // rows of an area are blanks on blue.
        if (row == kDoubleLineRow) {
          if (cell.ch != U'\u2550' || !HasAttr(cell, kFrameAttr)) {
            return Where(col, row) + " is not the double line of the background";
          }
        } else if (cell.ch != U' ' || !HasAttr(cell, kBackgroundAttr)) {
          return Where(col, row) + " is not the blue background";
        }
      }
    }
    // The loops stop at the first wrong cell, so getting here means that all cells outside
    // `covered` match.
    return {};
  };
}

}  // namespace kor::e2e
