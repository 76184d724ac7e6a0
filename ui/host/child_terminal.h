// The pseudo-terminal a hosted child runs on: the program holds its master side.
#pragma once

#include <termios.h>

#include <string>

namespace kor {

class ChildTerminal {
 public:
  ChildTerminal() = default;
  ~ChildTerminal() { Close(); }
  ChildTerminal(const ChildTerminal&) = delete;
  ChildTerminal& operator=(const ChildTerminal&) = delete;

  // A new pseudo-terminal of that size in those modes; false when none can be had.
  bool Open(int rows, int cols, const termios& modes);
  // Whoever still holds the child's side gets a hang-up.
  void Close();
  void Resize(int rows, int cols) const;

  int Master() const { return master_; }
  const std::string& ChildPath() const { return path_; }

 private:
  int master_ = -1;
  std::string path_;
};

}  // namespace kor
