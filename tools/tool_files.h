// The help compiler's own files: a source read whole, an output replaced whole.
#pragma once

#include <string>
#include <string_view>

namespace kor {

// The whole file; false with error saying why (a directory is refused by name).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);

// Replaces the file with bytes at once. A regular file (or a new one) is written beside it
// under a temporary name and renamed over it, so that a failed write leaves the old file as it
// was; a link is followed to the file it names. A device or a pipe is written in place.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace kor
