#include "ui/host/child_terminal.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

namespace kor {

bool ChildTerminal::Open(int rows, int cols, const termios& modes) {
  Close();
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return false;
  std::array<char, 128> name{};
  if (grantpt(master) != 0 || unlockpt(master) != 0 ||
      ptsname_r(master, name.data(), name.size()) != 0) {
    close(master);
    return false;
  }
  master_ = master;
  path_ = name.data();
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  tcsetattr(master_, TCSANOW, &modes);
  Resize(rows, cols);
  return true;
}

void ChildTerminal::Close() {
  if (master_ < 0) return;
  close(master_);
  master_ = -1;
  path_.clear();
}

// The child's foreground group gets SIGWINCH.
void ChildTerminal::Resize(int rows, int cols) const {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &size);
}

}  // namespace kor
