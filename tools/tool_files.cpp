/*
 * Reads files whole and replaces them whole. Replacing first looks at what the path leads to: a
 * regular or new file goes through a temporary one that is renamed into place, anything else but a
 * directory is written directly. Failures come back as false with the system's message in error,
 * taken before a later call can change errno.
 */
#include "tools/tool_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kor {
namespace {

bool Failed(std::string& error) {
  error = std::strerror(errno);
  return false;
}

// write may take only part of the bytes, so the rest is offered again until none is left; an
// interrupted call is repeated.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Closes fd after a write; false, with error from the first failure, when either failed.
bool Closed(int fd, bool written, std::string& error) {
  if (!written) Failed(error);
  if (close(fd) != 0 && written) return Failed(error);
  return written;
}

bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return Failed(error);
  return Closed(fd, WriteAll(fd, bytes), error);
}

mode_t NewFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteThroughTemporary(const std::string& path, mode_t mode, std::string_view bytes,
                           std::string& error) {
  std::string temporary = path + ".XXXXXX";
  // mkstemp fills in the X's in place. The name lies in the target's directory because rename
  // cannot cross file systems.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return Failed(error);
  // mkstemp makes the file private to its owner, hence the mode change; fsync puts the data on
  // disk before the rename makes it visible.
  const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  if (Closed(fd, written, error) && rename(temporary.c_str(), path.c_str()) == 0) return true;
  if (written) Failed(error);  // the rename's
  unlink(temporary.c_str());
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Failed(error);
  struct stat st {};
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    close(fd);
    error = "is a directory; give the help source file";
    return false;
  }
  std::string read;
  char chunk[65536];
  ssize_t count = 0;
  while ((count = ::read(fd, chunk, sizeof chunk)) != 0) {
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      Failed(error);
      close(fd);
      return false;
    }
    read.append(chunk, static_cast<std::size_t>(count));
  }
  close(fd);
  bytes = std::move(read);
  return true;
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Failed(error);
    return WriteThroughTemporary(path, NewFileMode(), bytes, error);
  }
  if (S_ISDIR(st.st_mode)) {
    error = "is a directory";
    return false;
  }
  if (!S_ISREG(st.st_mode)) return WriteInPlace(path, bytes, error);
  std::error_code failed;
  // Resolves links first, since rename would replace the link itself and not its file.
  const std::filesystem::path target = std::filesystem::canonical(path, failed);
  if (failed) {
    error = failed.message();
    return false;
  }
  return WriteThroughTemporary(target.string(), st.st_mode & 07777, bytes, error);
}

}  // namespace kor
