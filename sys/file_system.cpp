#include "sys/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>

#include "sys/dos_error.h"
#include "sys/file_attributes.h"
#include "sys/link_protection.h"
#include "sys/signals_ignored.h"
#include "sys/temp_file.h"

namespace kor {
namespace {

constexpr int kMaxSymlinkHops = 40;    // the kernel's own limit
constexpr mode_t kNewFileMode = 0666;  // before the umask, as creat gives
constexpr mode_t kWriteBits = 0222;

// To the program a disk without room is a short write, whichever way the system says it.
int WriteFailure(int errnoValue) {
  if (errnoValue == ENOSPC || errnoValue == EDQUOT || errnoValue == EFBIG) return kDiskWriteError;
  return DosErrorFromErrno(errnoValue);
}

// Creating a file where a directory of its path is missing is a path not found.
int CreateFailure(int errnoValue) {
  return errnoValue == ENOENT ? kPathNotFound : DosErrorFromErrno(errnoValue);
}

bool BeyondFileSizeLimit(std::size_t size) {
  rlimit limit{};
  return getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
         limit.rlim_cur < size;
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

// A new name is only safe on the disk once the directory that holds it is. A directory the
// program may not read cannot be synced; the file itself is whole either way.
int SyncDirectoryOf(const std::string& target) {
  const std::filesystem::path parent = std::filesystem::path(target).parent_path();
  const int fd = open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const int status = fsync(fd) == 0 || errno == EINVAL ? 0 : WriteFailure(errno);
  return CloseFile(fd, status);
}

// Over the old bytes, never emptying the file first: whenever the program stops, the file
// holds the old record or the new one. The target ends the chain of links, so a link put in
// its place meanwhile is not followed.
int WriteInPlace(const std::string& target, bool exists, std::span<const std::uint8_t> bytes) {
  if (BeyondFileSizeLimit(bytes.size())) return kDiskWriteError;
  int fd = -1;
  if (exists) {
    if (const int status = OpenRegularFile(target, O_WRONLY | O_NOFOLLOW, fd); status != 0) {
      return status;
    }
  } else {
    fd = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return CreateFailure(errno);
  }
  int status = WriteAll(fd, bytes);
  if (status == 0 && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    status = WriteFailure(errno);
  }
  if (status == 0 && fsync(fd) != 0) status = WriteFailure(errno);
  status = CloseFile(fd, status);
  return status == 0 && !exists ? SyncDirectoryOf(target) : status;
}

int WriteNewFile(int fd, std::span<const std::uint8_t> bytes) {
  int status = WriteAll(fd, bytes);
  if (status == 0 && fsync(fd) != 0) status = WriteFailure(errno);
  return CloseFile(fd, status);
}

// No write bit for anyone is read-only for root as well.
bool ReadOnly(const struct stat& file) {
  return (file.st_mode & kWriteBits) == 0;
}

// 0 when target may be written: a regular file the program may write, or nothing yet.
int CheckTarget(const std::string& target, struct stat& old, bool& exists) {
  exists = stat(target.c_str(), &old) == 0;
  if (!exists) return errno == ENOENT ? 0 : DosErrorFromErrno(errno);
  if (!S_ISREG(old.st_mode) || ReadOnly(old) || !MayCreateOver(target, old)) return kAccessDenied;
  // Replacing a file must not get round its write protection.
  if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return DosErrorFromErrno(errno);
  return 0;
}

// The end of the chain of links from path; refused set when a link on it is one the kernel
// would not follow.
int Resolve(const std::string& path, std::string& target, bool& refused) {
  refused = false;
  std::filesystem::path current(path);
  for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
    struct stat info {};
    const bool found = lstat(current.c_str(), &info) == 0;
    if (!found && errno != ENOENT) {
      // Past a link, the kernel's own refusal of a link among the directories is this.
      refused = hop > 0 && errno == EACCES;
      return errno;
    }
    if (!found || !S_ISLNK(info.st_mode)) {
      target = current.string();
      return 0;
    }
    if (!MayFollowLink(current.string(), info)) {
      refused = true;
      return EACCES;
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

}  // namespace

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

int OpenRegularFile(const std::string& path, int flags, int& fd) {
  const int opened = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // ENXIO only comes from what is not a file: a FIFO without a reader, a socket, a device
  // that is not there.
  if (opened < 0) return errno == ENXIO ? kFileNotFound : DosErrorFromErrno(errno);
  struct stat info {};
  if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(opened);
    return kFileNotFound;
  }
  if (fcntl(opened, F_SETFL, fcntl(opened, F_GETFL) & ~O_NONBLOCK) != 0) {
    return CloseFile(opened, DosErrorFromErrno(errno));
  }
  fd = opened;
  return 0;
}

int FollowSymlinks(const std::string& path, std::string& target) {
  bool refused = false;
  return Resolve(path, target, refused);
}

bool LinkRefused(const std::string& path) {
  std::string target;
  bool refused = false;
  Resolve(path, target, refused);
  return refused;
}

int ReadRecord(const std::string& path, std::span<std::uint8_t> record) {
  int fd = -1;
  if (const int status = OpenRegularFile(path, O_RDWR, fd); status != 0) return status;
  struct stat info {};
  int status = fstat(fd, &info) != 0 ? DosErrorFromErrno(errno) : 0;
  if (status == 0 && ReadOnly(info)) status = kAccessDenied;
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
  // A write past the file size limit fails with EFBIG rather than ending the program; the
  // programs started later get the usual disposition back.
  const SignalsIgnored fileSizeSignal({SIGXFSZ});
  std::string target;
  if (const int error = FollowSymlinks(path, target); error != 0) return DosErrorFromErrno(error);
  struct stat old {};
  bool exists = false;
  if (const int status = CheckTarget(target, old, exists); status != 0) return status;
  // Every name of a file with several sees the new bytes.
  if (exists && old.st_nlink > 1) return WriteInPlace(target, exists, bytes);
  RemoveStaleTempFiles(target);
  std::string tempName;
  const int fd = CreateTempFile(target, tempName);
  if (fd < 0) return WriteInPlace(target, exists, bytes);
  // A file that would come out with another owner, group, ACL or attributes is kept instead.
  if (exists && !CarryOverAttributes(fd, target, old)) {
    close(fd);
    DiscardTempFile(tempName);
    return WriteInPlace(target, exists, bytes);
  }
  if (const int status = WriteNewFile(fd, bytes); status != 0) {
    DiscardTempFile(tempName);
    return status;
  }
  if (rename(tempName.c_str(), target.c_str()) != 0) {
    DiscardTempFile(tempName);
    return WriteInPlace(target, exists, bytes);
  }
  TempFileGone();
  return SyncDirectoryOf(target);
}

}  // namespace kor
