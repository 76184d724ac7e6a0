/*
 * Feeds a table of task texts to NodeFromTask and compares the 16-bit node it gives back.
 */
#include "app/node_prompt.h"

#include <gtest/gtest.h>

namespace kor {
namespace {

struct TaskCase {
  const char* task;
  std::uint16_t node;
};

TEST(NodePromptTest, TaskGivesTheNodeOffered) {
  // Text that cannot be parsed yields the 1-based position where parsing stops, so 12a gives 3;
  // numbers keep 16 bits, so 65537 gives 1.
  const TaskCase cases[] = {
      {"", 1},
      {"3", 3},
      {"3   ", 3},
      {"  7", 7},
      {"12a", 3},
      {"$A", 10},
      {"$a", 10},
      {"$10", 16},
      {"+5", 5},
      {"-1", 65535},
      {"65537", 1},
      {"x", 1},
      {"  x", 3},
      {"-", 2},
      {"$", 2},
      {"12 3", 3},
      {"$G", 2},
      {"2147483647", 65535},
      {"2147483648", 10},
      {"99999999999", 10},
  };
  for (const TaskCase& c : cases) EXPECT_EQ(NodeFromTask(c.task), c.node) << '"' << c.task << '"';
}

}  // namespace
}  // namespace kor
