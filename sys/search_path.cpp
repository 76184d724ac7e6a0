/*
 * Splits PATH at its colons, reading the environment anew on each call.
 */
#include "sys/search_path.h"

#include <cstdlib>
#include <string_view>

namespace kor {

std::vector<std::string> SearchPathEntries() {
  const char* list = std::getenv("PATH");
  std::vector<std::string> entries;
  if (list == nullptr || *list == '\0') return entries;
  std::string_view rest = list;
  for (;;) {
    const std::size_t end = rest.find(':');
    entries.emplace_back(rest.substr(0, end));
    // The last piece is stored before this test, so "/bin:" gives "/bin" and an empty entry.
    if (end == std::string_view::npos) return entries;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace kor
