#include "sys/fatal_cleanup.h"

#include <gtest/gtest.h>

#include <vector>

namespace kor {
namespace {

std::vector<int> ran;

void First() {
  ran.push_back(1);
}
void Second() {
  ran.push_back(2);
}

TEST(FatalCleanupTest, RunsEachOnceNewestFirst) {
  AddFatalCleanup(First);
  AddFatalCleanup(Second);
  AddFatalCleanup(First);
  ran.clear();
  RunFatalCleanups();
  EXPECT_EQ(ran, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace kor
