#include "tests/unit/sys/file_tree.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace kor::test {

namespace fs = std::filesystem;

void FileTreeTest::SetUp() {
  std::string pattern = (fs::temp_directory_path() / "kortools-files-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
}

void FileTreeTest::TearDown() {
  std::error_code ignored;
  for (auto entry = fs::recursive_directory_iterator(dir_, ignored);
       entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    if (!entry->is_symlink(ignored) && entry->is_directory(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(dir_, ignored);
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
  std::ifstream in(dir_ / name, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::string bytes(static_cast<std::size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return in ? bytes : std::string();
}

struct stat FileTreeTest::StatOf(const std::string& name) const {
  struct stat info {};
  EXPECT_EQ(lstat(At(name).c_str(), &info), 0) << name;
  return info;
}

std::vector<std::string> FileTreeTest::Entries(const std::string& name) const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir_ / name, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace kor::test
