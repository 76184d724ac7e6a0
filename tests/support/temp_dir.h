// A fresh directory for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kor::test {

class TempDir {
 public:
  // By default open to every user (0777), so a program run as nobody can work in it; made
  // where every user can reach it (TMPDIR, else /tmp), since TMPDIR may lie in a directory
  // only its owner may enter.
  explicit TempDir(std::filesystem::perms perms = std::filesystem::perms::all);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // Empty when the directory could not be made.
  const std::filesystem::path& Path() const { return path_; }
  std::string At(const std::string& name) const { return (path_ / name).string(); }
  // Names of what the directory, or a directory in it, holds, sorted.
  std::vector<std::string> Entries(const std::string& name = ".") const;
  bool WriteFile(const std::string& name, std::string_view bytes,
                 std::filesystem::perms perms = std::filesystem::perms(0644)) const;
  bool MakeDir(const std::string& name, std::filesystem::perms perms) const;
  // The file's bytes; empty when it cannot be read.
  std::string ReadFile(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

}  // namespace kor::test
