/*
 * Creates a uniquely named directory, reads and writes files in it by name, and deletes the whole
 * tree on destruction. If creation fails the path stays empty, which callers can test.
 */
#include "tests/e2e/harness/temp_dir.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace kor::e2e {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kortools-e2e-XXXXXX").string();
  // mkdtemp replaces the X's in the string itself, so the pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) return;
  path_ = pattern;
  std::error_code ignored;
  // mkdtemp gives rights to the owner alone; setting them separately also keeps the umask out of
  // it.
  std::filesystem::permissions(path_, std::filesystem::perms::all, ignored);
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempDir::Entries() const {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path_, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool TempDir::WriteFile(const std::string& name, std::string_view bytes,
                        std::filesystem::perms perms) const {
  const auto file = path_ / name;
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  // Permissions come after the writing, so a file can be filled and then made read-only.
  std::error_code error;
  std::filesystem::permissions(file, perms, error);
  return !error;
}

std::string TempDir::ReadFile(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream bytes;
  if (in) bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace kor::e2e
