// Inside TryAllocate a shortage is a result; outside it, and again after it, it is the end of
// the program (which the end-to-end tests show).
#include "sys/allocation.h"

#include <gtest/gtest.h>

#include <new>

namespace kor {
namespace {

TEST(AllocationTest, AShortageIsAResultOnlyInsideTryAllocate) {
  EXPECT_FALSE(ShortageIsAResult::Now());
  bool inside = false;
  EXPECT_TRUE(TryAllocate([&] { inside = ShortageIsAResult::Now(); }));
  EXPECT_TRUE(inside);
  EXPECT_FALSE(ShortageIsAResult::Now());
}

TEST(AllocationTest, NoMemoryIsFalseAndEndsTheScope) {
  EXPECT_FALSE(TryAllocate([] { throw std::bad_alloc(); }));
  EXPECT_FALSE(ShortageIsAResult::Now());
  EXPECT_FALSE(TryAllocate([] { return false; }));
  EXPECT_TRUE(TryAllocate([] { return true; }));
}

TEST(AllocationTest, NestedScopesEndWithTheOutermost) {
  bool inner = false;
  bool outerAfterInner = false;
  TryAllocate([&] {
    TryAllocate([&] { inner = ShortageIsAResult::Now(); });
    outerAfterInner = ShortageIsAResult::Now();
  });
  EXPECT_TRUE(inner);
  EXPECT_TRUE(outerAfterInner);
  EXPECT_FALSE(ShortageIsAResult::Now());
}

}  // namespace
}  // namespace kor
