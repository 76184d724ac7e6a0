/*
 * Builds help images for the tests, changes numbers inside them and puts them on disk. HeaderOf
 * sends the start of an image through a temporary file and the program's own reader, so the
 * offsets TopicEntryOffset derives for patching rest on the real parsing.
 */
#include "tests/unit/help/help_test_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace kor::test {

std::string ShownText(std::span<const std::uint8_t> buffer) {
  std::size_t pos = 0;
  while (pos < buffer.size()) {
    if (buffer[pos] == kHelpEndMark) {
      return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(pos)};
    }
    // A byte of the target number may equal the end mark, so the mark and its two number bytes are
    // stepped over together.
    pos += buffer[pos] == kHelpTargetMark ? 3U : 1U;
  }
  return "?";
}

std::vector<std::uint8_t> BuildImage(const HelpFileSource& source) {
  std::vector<std::uint8_t> image;
  EXPECT_TRUE(BuildHelpFile(source, image));
  return image;
}

void PatchLe16(std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint16_t value) {
  image.at(offset) = static_cast<std::uint8_t>(value & 0xFF);
  image.at(offset + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PatchLe32(std::vector<std::uint8_t>& image, std::uint64_t offset, std::uint32_t value) {
  // 0x00012345 is stored as 45 23 01 00: the low half first, and in each half the low byte first.
  PatchLe16(image, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  PatchLe16(image, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

HelpFileHeader HeaderOf(std::span<const std::uint8_t> image) {
  HelpFileHeader header;
  const TempHelpFile file(image.first(std::min(image.size(), kHelpHeaderSize)));
  std::unique_ptr<HelpFile> open;
  EXPECT_EQ(HelpFileOpen(file.Path(), open), 0);
  if (open) {
    EXPECT_EQ(HelpReadHeader(*open, header), 0);
  }
  return header;
}

std::uint64_t TopicEntryOffset(const HelpFileHeader& header, std::uint16_t topic) {
  // Topics count from 1, so topic 3 lies two entries behind the start of the directory.
  return HelpDirectoryOffset(header) + (topic - 1ULL) * kTopicEntrySize;
}

TempHelpFile::TempHelpFile(std::span<const std::uint8_t> bytes) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kor-help-XXXXXX").string();
  // mkstemp writes the final name into pattern. path_ takes it only on success, so after a failure
  // the destructor has nothing to remove.
  const int fd = mkstemp(pattern.data());
  EXPECT_GE(fd, 0) << "no temporary file";
  if (fd < 0) return;
  path_ = pattern;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // One write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  EXPECT_EQ(done, bytes.size());
  close(fd);
}

TempHelpFile::~TempHelpFile() {
  if (!path_.empty()) unlink(path_.c_str());
}

}  // namespace kor::test
