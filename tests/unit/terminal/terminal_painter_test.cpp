#include "ui/terminal/terminal_painter.h"

#include <gtest/gtest.h>

#include <string>

namespace kor {
namespace {

constexpr int kWidth = 80;

// Every code is a readable token, so a test sees exactly which ones were sent.
TerminalCodes Codes() {
  const auto token = [](const char* name) {
    return [name](int value) { return "<" + std::string(name) + std::to_string(value) + ">"; };
  };
  return {
      .reset = "<reset>",
      .defaultColours = "<op>",
      .bold = "<bold>",
      .blink = "<blink>",
      .reverse = "<rev>",
      .underline = "<smul>",
      .clear = "<clear>",
      .hideCursor = "<civis>",
      .showCursor = "<cnorm>",
      .carriageReturn = "<cr>",
      .moveTo =
          [](int row, int col) {
            return "<cup" + std::to_string(row) + "," + std::to_string(col) + ">";
          },
      .moveToColumn = token("hpa"),
      .moveRight = token("cuf"),
      .foreground = token("fg"),
      .background = token("bg"),
      .enableLineDrawing = "<enacs>",
      .lineDrawingOn = "<smacs>",
      .lineDrawingOff = "<rmacs>",
  };
}

class TerminalPainterTest : public ::testing::Test {
 protected:
  // Clear leaves the cursor at row 0, column 0 and Take drops its codes, so a first Put at 0,0
  // needs no move.
  TerminalPainterTest() : painter_(Codes()) {
    painter_.SetWidth(kWidth);
    painter_.Clear();
    painter_.Take();
  }

  std::string Put(int row, int col, const Pen& pen, const char* glyph = "x") {
    painter_.MoveTo(row, col);
    painter_.SetPen(pen);
    painter_.Write(glyph);
    return painter_.Take();
  }

  TerminalPainter painter_;
};

const Pen kCyanOnBlack{.fg = 14, .bg = 0};
const Pen kYellowOnBlack{.fg = 11, .bg = 0};
const Pen kCyanOnBlue{.fg = 14, .bg = 4};

TEST_F(TerminalPainterTest, SendsOnlyTheColourThatChanged) {
  EXPECT_EQ(Put(0, 0, kCyanOnBlack), "<fg14><bg0>x");
  EXPECT_EQ(Put(0, 1, kYellowOnBlack), "<fg11>x");
  EXPECT_EQ(Put(0, 2, kCyanOnBlue), "<fg14><bg4>x");
  EXPECT_EQ(Put(0, 3, kCyanOnBlack), "<bg0>x");
}

// The pen survives the end of an update: the next one in the same colours sends none.
TEST_F(TerminalPainterTest, KeepsThePenFromOneUpdateToTheNext) {
  Put(1, 76, kCyanOnBlack);
  const std::string next = Put(1, 76, kCyanOnBlack, "y");
  EXPECT_EQ(next.find("<reset>"), std::string::npos) << next;
  EXPECT_EQ(next.find("<fg"), std::string::npos) << next;
  EXPECT_EQ(next.find("<bg"), std::string::npos) << next;
}

TEST_F(TerminalPainterTest, ResetsOnlyToTurnAnAttributeOffAndThenSendsBothColours) {
  const Pen blinking{.fg = 14, .bg = 0, .blink = true};
  EXPECT_EQ(Put(0, 0, kCyanOnBlack), "<fg14><bg0>x");
  EXPECT_EQ(Put(0, 1, blinking), "<blink>x");
  // The table has no code to end a single attribute, so blink goes off through reset. That loses
  // the colours as well, and both follow though neither changed.
  EXPECT_EQ(Put(0, 2, kCyanOnBlack), "<reset><fg14><bg0>x");
}

TEST_F(TerminalPainterTest, ForgettingTheTerminalSendsThePenAgain) {
  Put(0, 0, kCyanOnBlack);
  painter_.Forget();
  EXPECT_EQ(Put(0, 1, kCyanOnBlack), "<cup0,1><reset><fg14><bg0>x");
}

struct MoveCase {
  const char* name;
  int row, col;  // from the cursor at row 3, column 10
  const char* sent;
};

std::string MoveName(const ::testing::TestParamInfo<MoveCase>& move) {
  return move.param.name;
}

class TerminalPainterMoveTest : public TerminalPainterTest,
                                public ::testing::WithParamInterface<MoveCase> {};

TEST_P(TerminalPainterMoveTest, TakesTheShortestMove) {
  // Writing at column 9 leaves the cursor at column 10, where the moves of the table start.
  Put(3, 9, kCyanOnBlack);
  painter_.MoveTo(GetParam().row, GetParam().col);
  EXPECT_EQ(painter_.Take(), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(Moves, TerminalPainterMoveTest,
                         ::testing::Values(MoveCase{"Stay", 3, 10, ""},
                                           MoveCase{"Right", 3, 12, "<cuf2>"},
                                           MoveCase{"Left", 3, 4, "<hpa4>"},
                                           MoveCase{"LineStart", 3, 0, "<cr>"},
                                           MoveCase{"OtherRow", 4, 10, "<cup4,10>"}),
                         MoveName);

// A glyph in the last column leaves the cursor where terminals differ.
TEST_F(TerminalPainterTest, MovesAfreshAfterTheLastColumn) {
  // The row stays the same and the new column is 0, yet a plain carriage return is not enough: the
  // position after column 79 counts as unknown, so the full move is sent. The pen is still known.
  Put(5, kWidth - 1, kCyanOnBlack);
  EXPECT_EQ(Put(5, 0, kCyanOnBlack), "<cup5,0>x");
}

TEST_F(TerminalPainterTest, ShowsAndHidesTheCursorOnlyOnAChange) {
  painter_.ShowCursor(false);
  painter_.ShowCursor(false);
  EXPECT_EQ(painter_.Take(), "<civis>");
  painter_.ShowCursor(true);
  EXPECT_EQ(painter_.Take(), "<cnorm>");
  // After Forget the cursor's visibility is unknown too, so the same request is sent again.
  painter_.Forget();
  painter_.ShowCursor(true);
  EXPECT_EQ(painter_.Take(), "<cnorm>");
}

TEST_F(TerminalPainterTest, ClearsInThePenAndFromTheTopLeft) {
  Put(7, 7, kYellowOnBlack);
  painter_.Clear(kCyanOnBlue);
  EXPECT_EQ(painter_.Take(), "<fg14><bg4><clear>");
  // Clearing leaves the cursor at 0,0 with the pen already set, so only the glyph remains to be
  // sent.
  EXPECT_EQ(Put(0, 0, kCyanOnBlue), "x");
  painter_.Clear();
  EXPECT_EQ(painter_.Take(), "<op><clear>");
}

// Enabled once, switched only on a change; after a reset it is as the reset leaves it.
TEST_F(TerminalPainterTest, SwitchesTheLineDrawingSetOnlyOnAChange) {
  painter_.SetLineDrawing(false);
  EXPECT_EQ(painter_.Take(), "<rmacs>") << "a reset without rmacs leaves the set unknown";
  painter_.SetLineDrawing(false);
  painter_.SetLineDrawing(true);
  painter_.SetLineDrawing(true);
  painter_.SetLineDrawing(false);
  painter_.SetLineDrawing(true);
  EXPECT_EQ(painter_.Take(), "<enacs><smacs><rmacs><smacs>");
  painter_.Forget();
  painter_.SetLineDrawing(true);
  EXPECT_EQ(painter_.Take(), "<enacs><smacs>");
}

TEST(TerminalPainterLineDrawing, IsOffAfterAResetThatEndsIt) {
  TerminalCodes codes = Codes();
  codes.reset = "<rmacs><reset>";
  TerminalPainter painter(codes);
  painter.SetLineDrawing(true);
  painter.SetPen(kCyanOnBlack);
  EXPECT_EQ(painter.Take(), "<enacs><smacs><rmacs><reset><fg14><bg0>");
  painter.SetLineDrawing(false);
  EXPECT_EQ(painter.Take(), "");
  painter.SetLineDrawing(true);
  EXPECT_EQ(painter.Take(), "<smacs>");
}

TEST(TerminalPainterLineDrawing, SendsNothingWithoutTheSet) {
  TerminalCodes codes = Codes();
  codes.enableLineDrawing = codes.lineDrawingOn = codes.lineDrawingOff = "";
  TerminalPainter painter(codes);
  painter.SetLineDrawing(true);
  painter.SetLineDrawing(false);
  EXPECT_EQ(painter.Take(), "");
}

}  // namespace
}  // namespace kor
