#include "sys/temp_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "sys/fatal_cleanup.h"

namespace kor {
namespace {

constexpr int kNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // before the umask, as creat gives

// What a signal handler may read: the name is complete whenever armed is set.
struct PendingTempFile {
  volatile std::sig_atomic_t armed = 0;
  char name[PATH_MAX] = {};
};

PendingTempFile pending;

void SetPending(const std::string& name) {
  AddFatalCleanup(RemovePendingTempFile);
  pending.armed = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  if (name.size() >= sizeof pending.name) return;
  std::memcpy(pending.name, name.c_str(), name.size() + 1);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  pending.armed = 1;
}

// Where target's temporary files lie, and how their names start.
struct TempFilePlace {
  std::filesystem::path directory;
  std::string prefix;
};

TempFilePlace PlaceOf(const std::string& target) {
  const std::filesystem::path path(target);
  // Appended rather than "." + name: GCC 12 at -O3 warns (-Wrestrict) on the prepend.
  std::string prefix(".");
  prefix += path.filename().string();
  prefix += '.';
  return {path.parent_path(), prefix};
}

// The process id of a name PREFIX + PID-N, or 0 when the name is not of that form.
pid_t OwnerOf(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return 0;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  const std::string_view pid = name.substr(0, dash);
  const std::string_view attempt = dash == std::string_view::npos ? "" : name.substr(dash + 1);
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == text.npos;
  };
  if (!digits(pid) || !digits(attempt)) return 0;
  return static_cast<pid_t>(std::atoi(std::string(pid).c_str()));
}

bool Runs(pid_t pid) {
  return kill(pid, 0) == 0 || errno != ESRCH;
}

}  // namespace

int CreateTempFile(const std::string& target, std::string& name) {
  const TempFilePlace place = PlaceOf(target);
  const std::string stem = (place.directory / place.prefix).string() + std::to_string(getpid());
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    name = stem + "-" + std::to_string(attempt);
    SetPending(name);  // before the file exists, so that no moment leaves it unlisted
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) return fd;
    TempFileGone();
    if (errno != EEXIST) return -1;
  }
  return -1;
}

void TempFileGone() {
  pending.armed = 0;
}

void DiscardTempFile(const std::string& name) {
  unlink(name.c_str());
  TempFileGone();
}

void RemoveStaleTempFiles(const std::string& target) {
  const TempFilePlace place = PlaceOf(target);
  const std::string directory = place.directory.empty() ? "." : place.directory.string();
  DIR* entries = opendir(directory.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = readdir(entries)) {
    const pid_t owner = OwnerOf(entry->d_name, place.prefix);
    if (owner <= 0 || owner == getpid() || Runs(owner)) continue;
    struct stat info {};
    if (fstatat(dirfd(entries), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode)) {
      unlinkat(dirfd(entries), entry->d_name, 0);
    }
  }
  closedir(entries);
}

void RemovePendingTempFile() {
  if (!pending.armed) return;
  const int savedErrno = errno;
  unlink(pending.name);
  errno = savedErrno;
}

}  // namespace kor
