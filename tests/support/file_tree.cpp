#include "tests/support/file_tree.h"

#include <unistd.h>

#include <fstream>

namespace kor::test {

namespace fs = std::filesystem;

std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

void FileTreeTest::SetUp() {
  ASSERT_FALSE(dir_.empty());
}

void FileTreeTest::MakeDir(const std::string& name, mode_t mode, uid_t owner, gid_t group) const {
  ASSERT_TRUE(fs::create_directory(dir_ / name));
  ASSERT_EQ(chown(At(name).c_str(), owner, group), 0);
  ASSERT_EQ(chmod(At(name).c_str(), mode), 0);
}

void FileTreeTest::WriteFile(const std::string& name, const std::string& bytes, mode_t mode,
                             uid_t owner, gid_t group) const {
  {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << name;
  }
  ASSERT_EQ(chown(At(name).c_str(), owner, group), 0);
  ASSERT_EQ(chmod(At(name).c_str(), mode), 0);
}

std::string FileTreeTest::ReadFile(const std::string& name) const {
  return temp_.ReadFile(name);
}

struct stat FileTreeTest::StatOf(const std::string& name) const {
  struct stat info {};
  EXPECT_EQ(lstat(At(name).c_str(), &info), 0) << name;
  return info;
}

std::vector<std::string> FileTreeTest::Entries(const std::string& name) const {
  return temp_.Entries(name);
}

}  // namespace kor::test
