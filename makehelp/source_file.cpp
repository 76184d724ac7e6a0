#include "makehelp/source_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kor {
namespace {

bool Failed(std::string& error) {
  error = std::strerror(errno);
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

}  // namespace kor
