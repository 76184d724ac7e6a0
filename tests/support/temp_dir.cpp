#include "tests/support/temp_dir.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kor::test {

namespace fs = std::filesystem;

namespace {

// Every directory from the root down lets others pass.
bool OthersCanReach(const fs::path& dir) {
  for (fs::path at = fs::absolute(dir);; at = at.parent_path()) {
    struct stat info {};
    if (stat(at.c_str(), &info) != 0 || (info.st_mode & S_IXOTH) == 0) return false;
    if (at == at.parent_path()) return true;
  }
}

fs::path BaseDirectory() {
  std::error_code error;
  const fs::path temp = fs::temp_directory_path(error);
  if (!error && OthersCanReach(temp)) return temp;
  return OthersCanReach("/tmp") ? fs::path("/tmp") : temp;
}

}  // namespace

TempDir::TempDir(fs::perms perms) {
  std::string pattern = (BaseDirectory() / "kortools-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  std::error_code ignored;
  fs::permissions(path_, perms, ignored);
}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ignored;
  // A directory a test made read-only would keep what it holds, without root.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto entry = fs::recursive_directory_iterator(path_, ignored);
       entry != fs::recursive_directory_iterator(); entry.increment(ignored)) {
    if (!entry->is_symlink(ignored) && entry->is_directory(ignored)) {
      fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries(const std::string& name) const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(path_ / name, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool TempDir::WriteFile(const std::string& name, std::string_view bytes, fs::perms perms) const {
  const auto file = path_ / name;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code error;
  fs::permissions(file, perms, error);
  return !error;
}

bool TempDir::MakeDir(const std::string& name, fs::perms perms) const {
  std::error_code error;
  if (!fs::create_directory(path_ / name, error)) return false;
  fs::permissions(path_ / name, perms, error);
  return !error;
}

std::string TempDir::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace kor::test
