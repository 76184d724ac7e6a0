#include "sys/file_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string_view>
#include <vector>

namespace kor {
namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr int kListTries = 8;  // the list may grow between asking its size and reading it

using Lister = std::function<ssize_t(char* buffer, std::size_t size)>;

// The names of a file's extended attributes; none where the file system keeps none.
bool ListAttributes(const Lister& list, std::vector<std::string>& names) {
  names.clear();
  for (int attempt = 0; attempt < kListTries; ++attempt) {
    const ssize_t size = list(nullptr, 0);
    if (size < 0) return errno == ENOTSUP;
    std::string buffer(static_cast<std::size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : list(buffer.data(), buffer.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    buffer.resize(static_cast<std::size_t>(got));
    for (std::size_t start = 0; start < buffer.size();) {
      const std::size_t end = buffer.find('\0', start);
      names.emplace_back(buffer, start, end - start);
      start = end == std::string::npos ? buffer.size() : end + 1;
    }
    return true;
  }
  return false;
}

bool ReadAttribute(const std::string& path, const std::string& name, std::string& value) {
  for (int attempt = 0; attempt < kListTries; ++attempt) {
    const ssize_t size = lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
    if (size < 0) return false;
    value.assign(static_cast<std::size_t>(size), '\0');
    const ssize_t got = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
    if (got < 0 && errno == ERANGE) continue;
    if (got < 0) return false;
    value.resize(static_cast<std::size_t>(got));
    return true;
  }
  return false;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  for (const std::string& each : names) {
    if (each == name) return true;
  }
  return false;
}

// A new file may have come with attributes of its own (the directory's default ACL): those the
// old file lacks go.
bool CopyAttributes(int fd, const std::string& path) {
  std::vector<std::string> oldNames, newNames;
  const Lister listOld = [&](char* buffer, std::size_t size) {
    return llistxattr(path.c_str(), buffer, size);
  };
  const Lister listNew = [&](char* buffer, std::size_t size) {
    return flistxattr(fd, buffer, size);
  };
  if (!ListAttributes(listOld, oldNames) || !ListAttributes(listNew, newNames)) return false;
  for (const std::string& name : newNames) {
    if (!Contains(oldNames, name) && fremovexattr(fd, name.c_str()) != 0) return false;
  }
  for (const std::string& name : oldNames) {
    std::string value;
    if (!ReadAttribute(path, name, value)) return false;
    if (fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
  }
  return true;
}

}  // namespace

// Owner first: changing it clears the set-id bits and file capabilities that the mode and the
// attributes then put back. The mode last: with an ACL, its group bits are the ACL's mask.
bool CarryOverAttributes(int fd, const std::string& path, const struct stat& old) {
  return fchown(fd, old.st_uid, old.st_gid) == 0 && CopyAttributes(fd, path) &&
         fchmod(fd, old.st_mode & kPermissionBits) == 0;
}

}  // namespace kor
