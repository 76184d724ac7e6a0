#include "sys/link_protection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace kor {
namespace {

constexpr mode_t kStickyOpen = S_ISVTX | S_IWOTH;

// Unreadable (no /proc, say): the stricter reading, so that no planted link is followed.
int ReadSetting(const char* file) {
  const int fd = open(file, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  char text[16] = {};
  const ssize_t count = read(fd, text, sizeof text - 1);
  close(fd);
  if (count <= 0 || text[0] < '0' || text[0] > '9') return 1;
  return std::atoi(text);
}

LinkProtection SystemLinkProtection() {
  return {ReadSetting("/proc/sys/fs/protected_symlinks"),
          ReadSetting("/proc/sys/fs/protected_regular")};
}

struct LinkProtectionModule {
  LinkProtectionSource source = SystemLinkProtection;
} linkProtectionModule;

bool DirectoryOf(const std::string& path, struct stat& directory) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return stat(parent.empty() ? "." : parent.c_str(), &directory) == 0;
}

}  // namespace

LinkProtection CurrentLinkProtection() {
  return linkProtectionModule.source();
}

void SetLinkProtectionSource(LinkProtectionSource source) {
  linkProtectionModule.source = source ? std::move(source) : SystemLinkProtection;
}

// No capability overrides these rules: root is held to them like everybody else.
bool MayFollowLink(const std::string& path, const struct stat& link) {
  if (CurrentLinkProtection().symlinks == 0 || link.st_uid == geteuid()) return true;
  struct stat directory {};
  if (!DirectoryOf(path, directory)) return false;
  return (directory.st_mode & kStickyOpen) != kStickyOpen || directory.st_uid == link.st_uid;
}

bool MayCreateOver(const std::string& path, const struct stat& file) {
  const int level = CurrentLinkProtection().regular;
  if (level == 0 || !S_ISREG(file.st_mode) || file.st_uid == geteuid()) return true;
  struct stat directory {};
  if (!DirectoryOf(path, directory)) return false;
  if (!(directory.st_mode & S_ISVTX) || directory.st_uid == file.st_uid) return true;
  if (directory.st_mode & S_IWOTH) return false;
  return !(level >= 2 && (directory.st_mode & S_IWGRP));
}

}  // namespace kor
