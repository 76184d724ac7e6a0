// What a file carries besides its bytes, given from an old file to the new one that is to
// replace it.
#pragma once

#include <sys/stat.h>

#include <string>

namespace kor {

// Gives the new file fd the owner, group and permission bits of the old file at path (old is
// its stat) and its extended attributes, its ACL among them, and nothing else. False when any
// of it cannot be carried over: another user's file, a group the process is not in, an
// attribute it may not read or set.
bool CarryOverAttributes(int fd, const std::string& path, const struct stat& old);

}  // namespace kor
