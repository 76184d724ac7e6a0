// Names that are not regular files, for tests that must show such a name is never opened.
#pragma once

#include <filesystem>

namespace kor::test {

enum class SpecialFile : unsigned char { kFifo, kZeroDevice, kNullDevice };

// Makes the FIFO or the character device at path; false where it cannot be made (a device
// needs root). The devices are made at path, so that a fault never touches the system's own.
bool MakeSpecialFile(const std::filesystem::path& path, SpecialFile kind);

// Ends the test program with SIGALRM when a call blocks (opening a FIFO, say) where it should
// have failed or gone on.
class Watchdog {
 public:
  Watchdog();
  ~Watchdog();
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

}  // namespace kor::test
