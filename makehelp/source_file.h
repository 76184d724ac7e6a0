// A help source read whole.
#pragma once

#include <string>

namespace kor {

// The whole file; false with error saying why (a directory is refused by name). A pipe is read
// to its end, so a source can come from another program.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

}  // namespace kor
