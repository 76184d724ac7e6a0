/*
 * Works out from the cells alone where the program stands, by looking for fixed titles and colours
 * at fixed positions. The soak run calls it when a key is due, so the screen is read as it stands
 * before that key takes effect. Rows and columns count from 1 here, and a window that moves or is
 * retitled needs its landmark changed too.
 */
#include "tests/soak/soak_screen.h"

#include <algorithm>
#include <string>

#include "tests/support/screen_text.h"

namespace kor::soak {
namespace {

constexpr int kClockCol = 70;
constexpr int kClockRow = 2;

bool Shows(int row, int col, const std::string& text) {
  return test::RowText(row, col, col + static_cast<int>(text.size()) - 1) == text;
}

// The saver's window is black on black; only its wandering text is lit.
bool Blank() {
  return std::ranges::all_of(ScreenCells(), [](Cell cell) {
    return cell.attr == 0x00 || cell.attr == 0x0A || cell.attr == 0x0B;
  });
}

// The help window's frame is white on cyan, at the setup window's corner.
bool HelpShown() {
  // The colour alone could also be an empty cyan cell, so a frame character is required as well.
  return test::AttrAt(10, 7) == 0x3F && ScreenCellAt(10, 7).ch != ' ';
}

}  // namespace

const char* PlaceName(Place place) {
  // The names stand in the order of Place's values, which index them.
  constexpr const char* kNames[kPlaceCount] = {"menu",        "setup", "help",  "help index",
                                               "node prompt", "about", "error", "blank"};
  return kNames[static_cast<int>(place)];
}

Place PlaceOnScreen() {
  // The order matters: the blank screen hides everything, and help opens at the setup window's
  // corner, so both are told before Setup. Menu is what remains when no landmark matches.
  if (Blank()) return Place::Blank;
  if (HelpShown()) {
    return test::RowText(7, 11, 69).find(" Topics ") != std::string::npos ? Place::HelpIndex
                                                                          : Place::Help;
  }
  if (Shows(10, 37, " Error ")) return Place::Error;
  if (test::RowText(9, 16, 65).find(" About ") != std::string::npos) return Place::About;
  if (Shows(4, 22, "Enter node to configure : ")) return Place::NodePrompt;
  if (Shows(7, 32, " KorTools Setup ")) return Place::Setup;
  return Place::Menu;
}

Picture PictureWithoutClock() {
  Picture picture = test::Snapshot();
  for (int col = kClockCol; col <= kScreenCols; ++col) {
    // Cells lie row by row; on an 80-column screen the clock's first cell is (2 - 1) * 80 + 70 - 1
    // = 149.
    picture[static_cast<std::size_t>((kClockRow - 1) * kScreenCols + col - 1)] = Cell{};
  }
  return picture;
}

std::string WanderingTextProblem() {
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::size_t at = test::RowText(row).find("KorTools v1.00");
    if (at == std::string::npos) continue;
    // find counts from 0 and columns from 1: a match at 64 is column 65, the last one allowed.
    const int col = static_cast<int>(at) + 1;
    if (col > 65 || row > 20) {
      return "the name at column " + std::to_string(col) + " row " + std::to_string(row);
    }
    if (!Shows(row + 1, col, "Screen Saver")) return "no \"Screen Saver\" under the name";
    if (!Shows(row + 2, col, "Time: ")) return "no time line two rows under the name";
    return {};
  }
  return {};  // not drawn yet: the window blacks the screen first
}

}  // namespace kor::soak
