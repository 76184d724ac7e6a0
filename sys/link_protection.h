// The kernel's protections against links and files planted in sticky directories that others
// may write (/tmp and the like): fs.protected_symlinks and fs.protected_regular. The program
// follows its own chain of links and replaces files by rename, so it applies the same rules
// itself, for the same user, and never goes where the kernel would not let it go.
#pragma once

#include <sys/stat.h>

#include <functional>
#include <string>

namespace kor {

// The two settings, 0 (off), 1 or 2 each.
struct LinkProtection {
  int symlinks = 1;
  int regular = 1;
};

using LinkProtectionSource = std::function<LinkProtection()>;

// The settings in force: /proc/sys/fs by default; a setting that cannot be read counts as 1.
LinkProtection CurrentLinkProtection();
// An empty source puts the system's own back.
void SetLinkProtectionSource(LinkProtectionSource source);

// Whether the kernel would follow the symbolic link at path (link is its lstat) for this
// process.
bool MayFollowLink(const std::string& path, const struct stat& link);
// Whether the kernel would let this process open the existing regular file at path (file is
// its stat) with O_CREAT, as creating or emptying a file by its name does.
bool MayCreateOver(const std::string& path, const struct stat& file);

}  // namespace kor
