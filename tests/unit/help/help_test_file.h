// Help files for tests: images built from plain texts with marks, patched where a test
// wants a fault, and written to a temporary file that goes away with the object.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "ui/help/help_pack.h"

namespace kor::test {

// Blank, e and t pack as the codes 0, 1 and 2; the rest are bytes the
// tests' texts avoid.
constexpr HelpPackTable kExampleTable = {' ', 'e', 't', 'a', 'o', 'n', 'i', 's',
                                         'h', 'r', 'd', 'l', 'u', 'c', 'm'};

// The text of a buffer up to its end mark, walked as the viewer walks it (a target mark
// skips its number); "?" when the buffer holds no end mark.
std::string ShownText(std::span<const std::uint8_t> buffer);

// The image of source; fails the test when the source does not fit the format.
std::vector<std::uint8_t> BuildImage(const HelpFileSource& source);

void PatchLe16(std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint16_t value);
void PatchLe32(std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint32_t value);
// The header of an image, as the reader sees it; the image must hold a valid one.
HelpFileHeader HeaderOf(std::span<const std::uint8_t> image);
std::uint64_t TopicEntryOffset(const HelpFileHeader& header, std::uint16_t topic);

class TempHelpFile {
 public:
  explicit TempHelpFile(std::span<const std::uint8_t> bytes);
  ~TempHelpFile();
  TempHelpFile(const TempHelpFile&) = delete;
  TempHelpFile& operator=(const TempHelpFile&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace kor::test
