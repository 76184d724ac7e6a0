#include "ui/host/argument_cap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace kor {
namespace {

int Separators(const std::string& bytes) {
  return static_cast<int>(
      std::count_if(bytes.begin(), bytes.end(), [](char c) { return c == ';' || c == ':'; }));
}

TEST(ArgumentCapTest, KeepsSixteenArgumentsOfASequenceAndNothingElseChanges) {
  std::string many = "\x1b[";
  for (int i = 1; i <= 30; ++i) many += std::to_string(i) + (i % 2 == 0 ? ":" : ";");
  many += "mtext;1:2";
  ArgumentCap cap;
  const std::string passed = cap.Pass(many);
  EXPECT_EQ(passed.substr(0, 2), "\x1b[");
  EXPECT_EQ(Separators(passed.substr(0, passed.find('m'))), ArgumentCap::kMostArguments - 1);
  EXPECT_EQ(passed.substr(passed.find('m')), "mtext;1:2");  // text behind it untouched
  EXPECT_EQ(passed.substr(2, 8), "1;2:3;4:");

  const std::string few = "\x1b[1;2;3H\x1b]0;a;b;c;d;e;f;g;h;i;j;k;l;m;n;o;p;q\x07\x1b(0";
  EXPECT_EQ(ArgumentCap().Pass(few), few);
}

// A sequence cut by a read goes on counting in the next piece.
TEST(ArgumentCapTest, CountsAcrossPieces) {
  ArgumentCap cap;
  std::string passed = cap.Pass("\x1b[1;2;3;4;5;6;7;8;9");
  passed += cap.Pass(";10;11;12;13;14;15;16;17;18;19;20H");
  EXPECT_EQ(Separators(passed), ArgumentCap::kMostArguments - 1);
  EXPECT_EQ(passed.back(), 'H');
}

}  // namespace
}  // namespace kor
