// Files as the program uses them. Status results are DOS error numbers (sys/dos_error.h), 0
// when all went well.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kor {

// True when path can be asked for its attributes and is not a directory (Linux has no volume
// labels). Symbolic links are followed.
bool FileExists(const std::string& path);

// The name a write through path lands on: the end of the chain of symbolic links that starts
// at path, or path itself. Returns 0 or an errno value.
int FollowSymlinks(const std::string& path, std::string& target);

// Opens path for reading and writing, reads record.size() bytes from its start and closes it;
// kDiskReadError when the file is shorter.
int ReadRecord(const std::string& path, std::span<std::uint8_t> record);

// Makes bytes the whole content of the file path names, writing through symbolic links. The
// bytes go to a new file beside the target that then replaces it, so a failed write leaves the
// old file whole; the new file keeps the old one's permission bits and, where allowed, its owner.
// Where no file can be put in that directory the target is emptied and written in place. A
// write the disk has no room for gives kDiskWriteError.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace kor
