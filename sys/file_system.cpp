#include "sys/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "sys/dos_error.h"

namespace kor {
namespace {

constexpr int kMaxSymlinkHops = 40;  // the kernel's own limit
constexpr int kTempNameTries = 100;
constexpr mode_t kNewFileMode = 0666;  // before the umask, as creat gives
constexpr mode_t kPermissionBits = 07777;

// To the program a disk without room is a short write, whichever way the system says it.
int WriteFailure(int errnoValue) {
  if (errnoValue == ENOSPC || errnoValue == EDQUOT || errnoValue == EFBIG) return kDiskWriteError;
  return DosErrorFromErrno(errnoValue);
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return WriteFailure(errno);
    if (written == 0) return kDiskWriteError;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

// The first failure is the one reported.
int CloseFile(int fd, int status) {
  if (close(fd) != 0 && status == 0) return DosErrorFromErrno(errno);
  return status;
}

int WriteInPlace(const std::string& target, std::span<const std::uint8_t> bytes) {
  const int fd = open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return DosErrorFromErrno(errno);
  return CloseFile(fd, WriteAll(fd, bytes));
}

// A new file beside target, made as creat would make it; -1 when none can be made.
int CreateFileBeside(const std::string& target, std::string& name) {
  const std::filesystem::path targetPath(target);
  // Appended rather than "." + name: GCC 12 at -O3 warns (-Wrestrict) on the prepend.
  std::string hidden(".");
  hidden += targetPath.filename().string();
  hidden += '.';
  const std::string stem = (targetPath.parent_path() / hidden).string();
  for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
    name = stem + std::to_string(getpid()) + "-" + std::to_string(attempt);
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Owner first: changing it may clear the set-id bits that the mode then puts back.
int TakeOwnerAndMode(int fd, const struct stat& old) {
  if (fchown(fd, old.st_uid, old.st_gid) != 0 && errno != EPERM) return DosErrorFromErrno(errno);
  if (fchmod(fd, old.st_mode & kPermissionBits) != 0) return DosErrorFromErrno(errno);
  return 0;
}

int WriteNewFile(int fd, const struct stat* old, std::span<const std::uint8_t> bytes) {
  int status = old ? TakeOwnerAndMode(fd, *old) : 0;
  if (status == 0) status = WriteAll(fd, bytes);
  if (status == 0 && fsync(fd) != 0) status = WriteFailure(errno);
  return CloseFile(fd, status);
}

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

int FollowSymlinks(const std::string& path, std::string& target) {
  std::filesystem::path current(path);
  for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
    struct stat info {};
    const bool found = lstat(current.c_str(), &info) == 0;
    if (!found && errno != ENOENT) return errno;
    if (!found || !S_ISLNK(info.st_mode)) {
      target = current.string();
      return 0;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t length = readlink(current.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    if (static_cast<std::size_t>(length) == link.size()) return ENAMETOOLONG;
    link.resize(static_cast<std::size_t>(length));
    current = current.parent_path() / link;  // an absolute link replaces the whole path
  }
  return ELOOP;
}

int ReadRecord(const std::string& path, std::span<std::uint8_t> record) {
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return DosErrorFromErrno(errno);
  int status = 0;
  while (status == 0 && !record.empty()) {
    const ssize_t count = read(fd, record.data(), record.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      status = DosErrorFromErrno(errno);
    } else if (count == 0) {
      status = kDiskReadError;
    } else {
      record = record.subspan(static_cast<std::size_t>(count));
    }
  }
  return CloseFile(fd, status);
}

int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string target;
  if (const int error = FollowSymlinks(path, target); error != 0) return DosErrorFromErrno(error);
  struct stat old {};
  const bool hadFile = stat(target.c_str(), &old) == 0;
  if (!hadFile && errno != ENOENT) return DosErrorFromErrno(errno);
  // Replacing a file must not get round its write protection.
  if (hadFile && faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    return DosErrorFromErrno(errno);
  }
  std::string newName;
  const int fd = CreateFileBeside(target, newName);
  if (fd < 0) return WriteInPlace(target, bytes);
  if (const int status = WriteNewFile(fd, hadFile ? &old : nullptr, bytes); status != 0) {
    unlink(newName.c_str());
    return status;
  }
  if (rename(newName.c_str(), target.c_str()) != 0) {
    unlink(newName.c_str());
    return WriteInPlace(target, bytes);
  }
  return 0;
}

}  // namespace kor
