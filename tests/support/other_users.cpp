#include "tests/support/other_users.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "tests/support/permission_overrides.h"

namespace kor::test {
namespace {

int InForkedChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool CanSwitchUsers() {
  return geteuid() == 0;
}

int AsUser(const OtherUser& user, const std::function<int()>& body) {
  std::vector<gid_t> groups;
  if (user.group) groups.push_back(*user.group);
  return InForkedChild([&] {
    if (setgroups(groups.size(), groups.data()) != 0 ||
        setresgid(user.gid, user.gid, user.gid) != 0 ||
        setresuid(user.uid, user.uid, user.uid) != 0) {
      return kBecomeFailed;
    }
    return body();
  });
}

int InChild(bool unprivileged, const std::function<int()>& body) {
  return InForkedChild([&] {
    if (unprivileged && !DropPermissionOverrides()) return kBecomeFailed;
    return body();
  });
}

}  // namespace kor::test
