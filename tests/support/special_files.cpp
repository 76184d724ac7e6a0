/*
 * Makes special files and uses the process's alarm as a watchdog.
 */
#include "tests/support/special_files.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace kor::test {
namespace {

constexpr unsigned kWatchdogSeconds = 60;

}  // namespace

bool MakeSpecialFile(const std::filesystem::path& path, SpecialFile kind) {
  switch (kind) {
    case SpecialFile::kFifo:
      return mkfifo(path.c_str(), 0666) == 0;
    case SpecialFile::kZeroDevice:
      // On Linux, device 1:5 is the zero device and 1:3, below, the null device.
      return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0;
    case SpecialFile::kNullDevice:
      return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  }
  return false;
}

Watchdog::Watchdog() {
  // A process has one alarm: a second Watchdog restarts the count, and whichever ends first
  // cancels it.
  alarm(kWatchdogSeconds);
}

Watchdog::~Watchdog() {
  alarm(0);
}

}  // namespace kor::test
