// Other users for permission tests, without accounts: numeric ids that a forked child takes on.
// Only root can switch; the tests that need them skip otherwise.
#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>

namespace kor::test {

struct OtherUser {
  uid_t uid;
  gid_t gid;
  std::optional<gid_t> group;  // a supplementary group
};

// A group the two users share, as a board's nodes share one.
constexpr gid_t kBoardGroup = 61500;
constexpr OtherUser kUserA = {61001, 61001, {kBoardGroup}};
constexpr OtherUser kUserB = {61002, 61002, {kBoardGroup}};

// What AsUser gives when the child could not become the user, and InChild when it could not
// drop root's power.
constexpr int kBecomeFailed = 251;

bool CanSwitchUsers();

// Runs body in a forked child that has become user (raw system calls only before body), and
// gives back what body returned (0 to 255), or -1 when the child did not end normally.
int AsUser(const OtherUser& user, const std::function<int()>& body);

// Runs body in a forked child (for faults that stay with the process) as the test's own user;
// unprivileged first drops root's power to pass file permission checks. What body returned, or
// -1 when the child did not end normally.
int InChild(bool unprivileged, const std::function<int()>& body);
inline int InChild(const std::function<int()>& body) {
  return InChild(false, body);
}

}  // namespace kor::test
