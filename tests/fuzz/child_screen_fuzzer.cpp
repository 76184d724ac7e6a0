// A hosted child's output, any bytes, into its emulator, painted through the painter onto
// libvterm's own screen standing for the real terminal. Properties, after every piece:
// - the child's grid holds what libvterm's own screen makes of the same bytes, and the cursor
//   is where it has it (until libvterm asks its screen to write outside itself, which the grid
//   never does);
// - the painter's idea of the screen is the child's screen, cell for cell;
// - the terminal then shows the same characters, widths, attributes and colours (as the
//   terminal's pen gives them), and the child's cursor where it is visible;
// - nothing the painter sends scrolls the terminal or lands outside it;
//   (the stand-in's tables of widths and marks are older than the C library's, by which the
//   painter counts columns: a screen with a character they differ on is not judged by it)
// - whatever the child asks, the answers stay bounded.
// At the end the console keeps what scrolled off and the last screen, and keys drive its view:
// - the kept lines stay within the cap, the last screen read back from them cell for cell;
// - every page of the view lies within the lines kept, and is painted as any child screen is.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/vterm_stand_in.h"
#include "tests/support/ansi_codes.h"
#include "ui/host/child_emulator.h"
#include "ui/host/child_painter.h"
#include "ui/host/colour_match.h"
#include "ui/host/console.h"
#include "ui/screen/cp437.h"

namespace kor::fuzz {
namespace {

constexpr ColourDepth kDepth = ColourDepth::Palette256;  // what the test codes can show

// The same on the terminal as in the child, colours as the terminal's pen has them.
bool SameOnTheTerminal(const ChildCell& child, const ChildCell& shown) {
  return child.chars == shown.chars && child.width == shown.width &&
         PenFor(child, kDepth) == PenFor(shown, kDepth);
}

// Whether the stand-in gives the cell's glyph, written after a cursor move, the columns the
// painter counts for it, and keeps it in one cell as the child's emulator did.
bool StandInAgrees(const ChildCell& cell) {
  if (cell.chars[0] < 0x80 && cell.chars[1] == 0) return true;
  static std::map<std::pair<std::array<char32_t, kCellChars>, int>, bool> known;
  const auto found = known.find({cell.chars, cell.width});
  if (found != known.end()) return found->second;
  VTermStandIn probe(1, 8);
  std::string bytes = "ab\x1b[1;3H";
  for (const char32_t ch : cell.chars) {
    if (ch != 0) AppendUtf8(bytes, ch);
  }
  probe.Feed(bytes);
  const bool agrees =
      probe.Cursor().col == 2 + cell.width && probe.CellAt(0, 2).chars == cell.chars;
  return known.emplace(std::pair(cell.chars, cell.width), agrees).first->second;
}

bool StandInAgrees(const ChildScreen& screen) {
  for (int row = 0; row < screen.Rows(); ++row) {
    for (int col = 0; col < screen.Cols(); ++col) {
      const ChildCell cell = screen.CellAt(row, col);
      if (cell.width != 0 && !StandInAgrees(cell)) return false;
    }
  }
  return true;
}

class Run {
 public:
  Run(int rows, int cols)
      : child_(rows, cols, true),
        reading_(child_.Rows(), child_.Cols()),
        terminal_(child_.Rows(), child_.Cols()),
        painter_(test::AnsiCodes()) {
    // A resize of the terminal itself may push lines off; the painter's bytes never do.
    terminal_.OnLineGone([this] { Check(!painting_, "the painter never scrolls the terminal"); });
    ConsoleInit();
    ConsoleKeepRun(child_);
  }

  void Feed(const std::string& bytes) {
    child_.Feed(bytes);
    reading_.Feed(bytes);
    Check(child_.TakeReply().size() <= bytes.size() * 64 + 4096, "answers stay bounded");
  }
  void Resize(int rows, int cols) {
    child_.Resize(rows, cols);
    reading_.Resize(child_.Rows(), child_.Cols());
    terminal_.Resize(child_.Rows(), child_.Cols());
    childPainter_.Forget();
    painter_.Forget();
  }
  void PaintAndCompare() {
    for (int row = 0; row < child_.Rows() && !reading_.Lost(); ++row) {
      for (int col = 0; col < child_.Cols(); ++col) {
        Check(child_.CellAt(row, col) == reading_.CellAt(row, col),
              "the child's grid holds what libvterm's own screen does");
      }
    }
    const ChildCursor cursor = child_.Cursor();
    const ChildCursor read = reading_.Cursor();
    Check(reading_.Lost() ||
              (cursor.row == read.row && cursor.col == read.col && cursor.visible == read.visible),
          "the cursor is where libvterm's own screen has it");
    PaintAndCompare(child_);
  }

  // Once the child has ended: the console and its view.
  void View(const std::vector<Key>& keys) {
    ConsoleKeepScreen(child_);
    const Scrollback& lines = ConsoleLines();
    Check(lines.Size() <= lines.Cap(), "the lines kept stay within the cap");
    Check(lines.Size() >= static_cast<std::size_t>(child_.Rows()), "the last screen is kept");
    const std::size_t first = lines.Size() - static_cast<std::size_t>(child_.Rows());
    for (int row = 0; row < child_.Rows(); ++row) {
      const std::vector<ChildCell> kept =
          lines.Line(first + static_cast<std::size_t>(row), child_.Cols());
      for (int col = 0; col < child_.Cols(); ++col) {
        const ChildCell cell = child_.CellAt(row, col);
        const ChildCell& back = kept[static_cast<std::size_t>(col)];
        Check(cell.width == 0 ? back.width == 0 : back == cell, "the last screen read back");
      }
    }
    std::size_t top = first;
    for (const Key key : keys) {
      const std::optional<std::size_t> next = ConsoleScroll(top, lines.Size(), child_.Rows(), key);
      if (!next) break;
      top = *next;
      Check(top == 0 || top + static_cast<std::size_t>(child_.Rows()) <= lines.Size(),
            "a page never starts past the last one");
      PaintAndCompare(ConsolePage(lines, top, child_.Rows(), child_.Cols()));
    }
  }

 private:
  void PaintAndCompare(const ChildScreen& child) {
    childPainter_.Paint(child, painter_);
    const bool judged = StandInAgrees(child);
    painting_ = judged;
    terminal_.Feed(painter_.Take());
    painting_ = false;
    Check(!terminal_.Lost(), "nothing the painter sends lands outside the terminal");
    Check(childPainter_.Rows() == child.Rows() && childPainter_.Cols() == child.Cols(),
          "the painter paints the child's size");
    for (int row = 0; row < child.Rows(); ++row) {
      for (int col = 0; col < child.Cols(); ++col) {
        Check(childPainter_.Shown(row, col) == child.CellAt(row, col),
              "the painter knows every cell");
      }
    }
    if (!judged) {
      // What the stand-in shows from here on is its own reading: start it afresh.
      terminal_.Feed(
          "\x1b"
          "c");
      childPainter_.Forget();
      painter_.Forget();
      return;
    }
    for (int row = 0; row < child.Rows(); ++row) {
      for (int col = 0; col < child.Cols(); ++col) {
        const ChildCell cell = child.CellAt(row, col);
        if (cell.width == 0) continue;  // shown with its left half
        Check(SameOnTheTerminal(cell, terminal_.CellAt(row, col)), "the terminal shows every cell");
      }
    }
    const ChildCursor cursor = child.Cursor();
    const ChildCursor shown = terminal_.Cursor();
    Check(shown.visible == cursor.visible, "the cursor shown or hidden as the child has it");
    if (cursor.visible) {
      Check(shown.row == cursor.row && shown.col == cursor.col, "the cursor where the child's is");
    }
  }

  ChildEmulator child_;
  VTermStandIn reading_;  // the same bytes, read by libvterm's own screen
  VTermStandIn terminal_;
  TerminalPainter painter_;
  ChildPainter childPainter_{kDepth, true};
  bool painting_ = false;
};

// The view's own keys, and one that leaves it.
constexpr Key kViewKeys[] = {kKeyUp,  kKeyDown, kKeyPgUp,  kKeyPgDn, kKeyHome,
                             kKeyEnd, kKeyLeft, kKeyRight, kKeyEsc};

int Dimension(FuzzInput& input, int most) {
  return 1 + static_cast<int>(input.Below(static_cast<std::size_t>(most)));
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kor::fuzz;
  static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;  // as kortools runs
  Check(utf8, "a UTF-8 locale for the widths of characters");
  FuzzInput input(data, size);
  Run run(Dimension(input, 30), Dimension(input, 100));
  std::vector<kor::Key> keys;
  while (!input.Empty()) {
    // A length byte of 255 is a resize instead of output, 254 a key for the view at the end.
    const std::uint8_t length = input.Byte();
    if (length == 254) {
      keys.push_back(kViewKeys[input.Below(std::size(kViewKeys))]);
      continue;
    }
    if (length == 255) {
      const int rows = Dimension(input, 30);
      run.Resize(rows, Dimension(input, 100));
    } else {
      std::string bytes;
      for (int i = 0; i < length && !input.Empty(); ++i) {
        bytes.push_back(static_cast<char>(input.Byte()));
      }
      run.Feed(bytes);
    }
    run.PaintAndCompare();
  }
  run.View(keys);
  return 0;
}
