#include "tests/soak/soak_world.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace kor::soak {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRecordFile = "launches";

// Every argument followed by a NUL, and one more NUL after the last: no argument is empty.
constexpr const char* kStandIn =
    "#!/bin/sh\n"
    "{ printf '%s\\0' \"$0\" \"$@\"; printf '\\0'; } >> launches\n";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace

SoakWorld::SoakWorld(const std::vector<std::string>& programs, const std::string& missing,
                     const std::string& unrunnable) {
  if (dir_.empty()) return;
  previous_ = fs::current_path();
  fs::current_path(dir_);
  bool ok = true;
  for (const std::string& program : programs) {
    if (program != missing) ok = ok && WriteStandIn(dir_ / program, program != unrunnable);
  }
  shell_ = (dir_ / "shell").string();
  ok = ok && WriteStandIn(shell_, true);
  std::error_code error;
  fs::copy_file(KORTOOLS_HELP_FILE, dir_ / "toolshlp.hlp", error);
  ready_ = ok && !error && setenv("COMSPEC", shell_.c_str(), 1) == 0;
}

SoakWorld::~SoakWorld() {
  if (dir_.empty()) return;
  std::error_code ignored;
  fs::current_path(previous_, ignored);
}

bool SoakWorld::WriteStandIn(const fs::path& path, bool runnable) const {
  // The temporary stream closes at the end of this statement, so the script is complete before it
  // is made runnable.
  std::ofstream(path) << kStandIn;
  std::error_code error;
  fs::permissions(path, runnable ? fs::perms(0755) : fs::perms(0644), error);
  return !error && fs::exists(path);
}

std::vector<Launch> SoakWorld::NewLaunches() {
  const std::string record = ReadAll(dir_ / kRecordFile);
  std::vector<Launch> launches;
  Launch launch;
  std::size_t at = recordRead_;
  while (at < record.size()) {
    const std::size_t end = record.find('\0', at);
    if (end == std::string::npos) break;  // a record still being written
    if (end == at) {
      launches.push_back(std::move(launch));
      launch.clear();
      // Moves on only past a whole launch, so a half-written one is read again from its start next
      // time. For "a", NUL, "b", NUL, NUL the launch is {a, b} and the offset becomes 5.
      recordRead_ = end + 1;
    } else {
      launch.push_back(record.substr(at, end - at));
    }
    at = end + 1;
  }
  return launches;
}

std::optional<std::string> SoakWorld::SettingsBytes() const {
  // An absent file gives nullopt and an empty one an empty string, so the two stay distinct in
  // comparisons.
  if (!fs::is_regular_file(dir_ / "kortools.cfg")) return std::nullopt;
  return ReadAll(dir_ / "kortools.cfg");
}

}  // namespace kor::soak
