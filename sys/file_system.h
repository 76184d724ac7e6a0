// Files as the program uses them. Status results are DOS error numbers (sys/dos_error.h), 0
// when all went well. Only regular files are read or written: a FIFO, a device or a socket
// under a file's name is never opened, so none can block the program or take its bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kor {

// True when path names a regular file (symbolic links followed): the test that picks a file
// to read.
bool FileExists(const std::string& path);

// Opens path with flags (O_RDONLY, O_RDWR ...) without blocking on what is not a regular file
// and refuses that with 2, as if nothing were there. Gives 0 and fd, or the error number.
int OpenRegularFile(const std::string& path, int flags, int& fd);

// The name a write through path lands on: the end of the chain of symbolic links that starts
// at path, or path itself. Returns 0 or an errno value, EACCES for a link the kernel would not
// follow for this process (sys/link_protection.h).
int FollowSymlinks(const std::string& path, std::string& target);

// True when the chain of links from path holds one the kernel would not follow for this
// process: what lies behind it is neither read nor written.
bool LinkRefused(const std::string& path);

// Opens path for reading and writing, reads record.size() bytes from its start and closes it;
// kDiskReadError when the file is shorter, kAccessDenied when no one may write it (no write
// bit), whoever reads.
int ReadRecord(const std::string& path, std::span<std::uint8_t> record);

// Makes bytes the whole content of the regular file path names, writing through symbolic
// links the kernel would follow; anything else of that name (a directory, a device, a FIFO), a
// file with no write bit, a link the kernel would refuse and a file the kernel would not let
// this process create over (fs.protected_regular) are refused with 5 and left as they are, and
// a missing directory gives 3. The bytes go to a temporary file beside the target that then
// replaces it, so a failed write leaves the old file whole; the new file gets the old one's
// owner, group, permission bits, ACL and extended attributes, and the directory is synced
// after the rename. Where one of those cannot be carried over, the file has several links, no
// file can be put in that directory or the target may not be replaced, the bytes are written
// over the start of the target, which is then cut to their length, so that an interrupted save
// leaves the old bytes or the new ones. A write the disk or the file size limit has no room
// for gives kDiskWriteError and leaves the old file whole; in place, a size limit below the
// length is found before anything is written.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace kor
