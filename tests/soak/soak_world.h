// The directory the soak run works in: recording stand-ins named as the board's utilities and
// as the shell, each appending the arguments it was started with to one record file, and the
// help file beside them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace kor::soak {

// One start of a stand-in: its argv, program name first.
using Launch = std::vector<std::string>;

class SoakWorld {
 public:
  // programs: the files the menu starts; missing and unrunnable name the ones left out or
  // made unrunnable so that starts fail too. The current directory becomes the world's, and
  // COMSPEC names the shell's stand-in.
  SoakWorld(const std::vector<std::string>& programs, const std::string& missing,
            const std::string& unrunnable);
  ~SoakWorld();
  SoakWorld(const SoakWorld&) = delete;
  SoakWorld& operator=(const SoakWorld&) = delete;

  bool Ready() const { return ready_; }
  const std::string& ShellPath() const { return shell_; }
  // The launches recorded since the last call.
  std::vector<Launch> NewLaunches();
  // kortools.cfg's bytes; nullopt when there is no such file.
  std::optional<std::string> SettingsBytes() const;

 private:
  bool WriteStandIn(const std::filesystem::path& path, bool runnable) const;

  const test::TempDir temp_{std::filesystem::perms::owner_all};
  const std::filesystem::path& dir_ = temp_.Path();
  std::filesystem::path previous_;
  std::string shell_;
  std::size_t recordRead_ = 0;
  bool ready_ = false;
};

}  // namespace kor::soak
