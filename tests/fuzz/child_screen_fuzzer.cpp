// A hosted child's output, any bytes, into its emulator, painted through the painter onto a
// second emulator standing for the real terminal. Properties, after every piece:
// - the painter's idea of the screen is the child's screen, cell for cell;
// - the terminal then shows the same characters, widths, attributes and colours (as the
//   terminal's pen gives them), and the child's cursor where it is visible;
// - nothing the painter sends scrolls the terminal or lands outside it;
// - whatever the child asks, the answers stay bounded.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tests/support/ansi_codes.h"
#include "ui/host/child_emulator.h"
#include "ui/host/child_painter.h"
#include "ui/host/colour_match.h"

namespace kor::fuzz {
namespace {

constexpr ColourDepth kDepth = ColourDepth::Palette256;  // what the test codes can show

// The same on the terminal as in the child, colours as the terminal's pen has them.
bool SameOnTheTerminal(const ChildCell& child, const ChildCell& shown) {
  return child.chars == shown.chars && child.width == shown.width &&
         PenFor(child, kDepth) == PenFor(shown, kDepth);
}

class Run {
 public:
  Run(int rows, int cols)
      : child_(rows, cols, true), terminal_(rows, cols, true), painter_(test::AnsiCodes()) {
    // A resize of the terminal itself may push lines off; the painter's bytes never do.
    terminal_.OnLineGone([this](const ChildEmulator&, int, const VTermScreenCell*) {
      Check(!painting_, "the painter never scrolls the terminal");
    });
  }

  void Feed(const std::string& bytes) {
    child_.Feed(bytes);
    Check(child_.TakeReply().size() <= bytes.size() * 64 + 4096, "answers stay bounded");
  }
  void Resize(int rows, int cols) {
    child_.Resize(rows, cols);
    terminal_.Resize(rows, cols);
    childPainter_.Forget();
    painter_.Forget();
  }
  void PaintAndCompare() {
    childPainter_.Paint(child_, painter_);
    painting_ = true;
    terminal_.Feed(painter_.Take());
    painting_ = false;
    terminal_.TakeReply();
    Check(childPainter_.Rows() == child_.Rows() && childPainter_.Cols() == child_.Cols(),
          "the painter paints the child's size");
    for (int row = 0; row < child_.Rows(); ++row) {
      for (int col = 0; col < child_.Cols(); ++col) {
        const ChildCell cell = child_.CellAt(row, col);
        Check(childPainter_.Shown(row, col) == cell, "the painter knows every cell");
        if (cell.width == 0) continue;  // shown with its left half
        Check(SameOnTheTerminal(cell, terminal_.CellAt(row, col)), "the terminal shows every cell");
      }
    }
    const ChildCursor cursor = child_.Cursor();
    const ChildCursor shown = terminal_.Cursor();
    Check(shown.visible == cursor.visible, "the cursor shown or hidden as the child has it");
    if (cursor.visible) {
      Check(shown.row == cursor.row && shown.col == cursor.col, "the cursor where the child's is");
    }
  }

 private:
  ChildEmulator child_;
  ChildEmulator terminal_;
  TerminalPainter painter_;
  ChildPainter childPainter_{kDepth, true};
  bool painting_ = false;
};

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
  while (!input.Empty()) {
    // A length byte of 255 is a resize instead of output.
    const std::uint8_t length = input.Byte();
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
  return 0;
}
