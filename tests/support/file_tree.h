// A fresh directory per test, open to other users to pass through (0755), for tests of files
// with owners, modes and links; removed with everything in it afterwards.
#pragma once

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/other_users.h"
#include "tests/support/temp_dir.h"

namespace kor::test {

// Every byte different from its neighbours, length bytes far above their capacities included.
std::string Garbage(std::size_t size);

class FileTreeTest : public ::testing::Test {
 protected:
  void SetUp() override;

  std::string At(const std::string& name) const { return temp_.At(name); }
  // kKeep keeps the test's own owner or group.
  static constexpr uid_t kKeep = static_cast<uid_t>(-1);
  void MakeDir(const std::string& name, mode_t mode, uid_t owner = kKeep,
               gid_t group = kKeep) const;
  void WriteFile(const std::string& name, const std::string& bytes, mode_t mode = 0644,
                 uid_t owner = kKeep, gid_t group = kKeep) const;
  // The bytes, or an empty string when the file cannot be read.
  std::string ReadFile(const std::string& name) const;
  struct stat StatOf(const std::string& name) const;
  // Names in a directory of the tree, sorted.
  std::vector<std::string> Entries(const std::string& name = ".") const;

  const TempDir temp_{std::filesystem::perms(0755)};
  const std::filesystem::path& dir_ = temp_.Path();
};

}  // namespace kor::test
