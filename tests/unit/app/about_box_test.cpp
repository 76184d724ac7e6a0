#include "app/about_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "product/product.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

class AboutBoxTest : public test::ComponentTest {
 protected:
  void SetUp() override {
    // The base class comes first, because the pattern is written to the screen it sets up.
    ComponentTest::SetUp();
    test::FillPattern();
  }
};

std::string Centred(const std::string& text) {
  // An odd length puts the spare blank on the left: 29 characters get 10 before and 9 after. The
  // text must fit the 48 columns; from 50 characters on the unsigned subtraction would wrap.
  const std::size_t left = 24 - text.size() / 2;
  std::string line = std::string(left, ' ') + text;
  line.resize(48, ' ');
  return line;
}

TEST_F(AboutBoxTest, ShowsTheLinesCentredInsideItsFrame) {
  ShowAbout("KorTools", " v1.00", "9 September 1994");
  const std::string blank(48, ' ');
  const std::vector<std::string> interior = {
      blank,
      Centred("KorTools v1.00"),
      Centred("Korvan v1.10g1 Utilities Menu"),
      Centred(kMakerCredit1),
      Centred(kMakerCredit2),
      blank,
      Centred(kFamilyCredit),
      Centred(std::string("Compiler : ") + kCompilerName),
      Centred("Compile Date : 9 September 1994"),
      blank,
      blank,
  };
  for (int line = 1; line <= 11; ++line) {
    EXPECT_EQ(test::RowText(9 + line, 17, 64), interior[static_cast<std::size_t>(line - 1)])
        << "line " << line;
  }
  EXPECT_EQ(test::RowText(9, 37, 43), " About ");
  EXPECT_EQ(test::AttrAt(40, 9), 0x7F);
  EXPECT_EQ(test::AttrAt(16, 15), 0x7F);
  EXPECT_EQ(test::AttrAt(40, 16), 0x7B);
  EXPECT_EQ(test::AttrAt(40, 18), 0x7E);
  // The date line has 31 characters and starts at column 26, so column 17 shows the colour of the
  // blank margin.
  EXPECT_EQ(test::AttrAt(17, 18), 0x70);
  EXPECT_EQ(test::AttrAt(66, 10), 0x07) << "the shadow";
  EXPECT_EQ(CursorGetShape(), CursorShape::Hidden);
  CloseAbout();
}

TEST_F(AboutBoxTest, ClosingGivesBackEveryCellAndTheCursor) {
  const std::vector<Cell> before(ScreenCells().begin(), ScreenCells().end());
  CursorMove(5, 5);
  const CursorState cursor = CursorSave();
  ShowAbout("KorTools", " v1.00", "9 September 1994");
  CloseAbout();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), ScreenCells().begin()));
  EXPECT_EQ(CursorSave(), cursor);
  EXPECT_EQ(CurrentWindow(), nullptr);
}

}  // namespace
}  // namespace kor
