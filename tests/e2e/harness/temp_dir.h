// A fresh directory for one test case, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kor::e2e {

class TempDir {
 public:
  // Open to every user (0777), so a program run as nobody can work in it.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Names of what the directory holds, sorted.
  std::vector<std::string> Entries() const;
  bool WriteFile(const std::string& name, std::string_view bytes,
                 std::filesystem::perms perms = std::filesystem::perms(0644)) const;
  // The file's bytes; empty when it cannot be read.
  std::string ReadFile(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kor::e2e
