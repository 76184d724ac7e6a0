// The directories of PATH, in order.
#pragma once

#include <string>
#include <vector>

namespace kor {

// Each entry as it stands, an empty one (the current directory to a shell) included.
std::vector<std::string> SearchPathEntries();

}  // namespace kor
