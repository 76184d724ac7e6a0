// Reading help files: numbered topics of pre-formatted text with emphasis marks and
// cross-references, packed with a four-bit code of the file's own, a name for each topic and
// the order of the topic index. All numbers on disk are little-endian and read field by field.
//
// Layout, with C topics and names of S bytes: the 28-byte header; C name records of S bytes;
// C directory entries of 6 bytes; C 16-bit topic numbers of the index order; the packed texts
// wherever the directory says.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kor {

constexpr std::size_t kHelpHeaderSize = 28;
constexpr std::size_t kHelpPackTableSize = 15;
constexpr std::size_t kTopicEntrySize = 6;
constexpr std::array<std::uint8_t, 4> kHelpFileId = {'T', 'P', 'H', '2'};
constexpr std::uint32_t kMissingTopicOffset = 0xFFFFFFFF;
// Header check result for a file that is not a help file.
constexpr int kHelpBadIdentification = 106;

// Bytes of the unpacked text with a meaning of their own; every other byte is displayed.
constexpr std::uint8_t kHelpEndMark = 0;
constexpr std::uint8_t kHelpTargetMark = 4;  // followed by a 16-bit topic number; 0: the index
constexpr std::uint8_t kHelpCrossRefMark = 5;
constexpr std::uint8_t kHelpPageBreak = 12;
constexpr std::uint8_t kHelpLineBreak = 13;

// What the four-bit codes 0 to 14 stand for; code 15 starts a literal byte of two codes.
using HelpPackTable = std::array<std::uint8_t, kHelpPackTableSize>;

struct HelpFileHeader {
  std::array<std::uint8_t, 4> identification{};
  std::uint16_t topicCount = 0;
  std::uint16_t textBufferSize = 0;  // holds one topic, packed and unpacked in place
  std::uint16_t indexCount = 0;
  std::uint8_t nameSize = 0;     // bytes per name record: a counted string of nameSize - 1
  std::uint8_t windowWidth = 0;  // frame included; the texts are formatted for it
  HelpPackTable packTable{};
  std::uint8_t unused = 0;
};

struct TopicEntry {
  std::uint32_t offset = 0;  // kMissingTopicOffset: no such topic
  std::uint16_t packedLength = 0;
};

bool HelpIdentificationMatches(const HelpFileHeader& header);

// Where the areas start. Computed wide, so no file can make them wrap.
constexpr std::uint64_t kHelpNamesOffset = kHelpHeaderSize;
std::uint64_t HelpDirectoryOffset(const HelpFileHeader& header);
std::uint64_t HelpOrderOffset(const HelpFileHeader& header);

// An open help file, read at given offsets; closed when it goes.
struct HelpFile {
  explicit HelpFile(int descriptor) : fd(descriptor) {}
  HelpFile(const HelpFile&) = delete;
  HelpFile& operator=(const HelpFile&) = delete;
  ~HelpFile();
  const int fd;
};

// 0, or the file-system error number of the failed open; file is set only on success.
int HelpFileOpen(const std::string& path, std::unique_ptr<HelpFile>& file);

// Reads the 28-byte header: 0, 100 when the file is shorter, kHelpBadIdentification, or the
// file-system error number of a failed read. header is filled only on success.
int HelpReadHeader(const HelpFile& file, HelpFileHeader& header);

// The name of a topic; empty when nameSize is 0, the topic is out of range or the read fails.
std::string ReadTopicName(const HelpFile& file, const HelpFileHeader& header, std::uint16_t topic);
// A counted string that can never claim more than its record holds.
std::string TopicNameFromRecord(std::span<const std::uint8_t> record);
// The name of a topic in a block read by ReadTopicNames; empty when out of range.
std::string TopicNameInBlock(std::span<const std::uint8_t> names, std::uint8_t nameSize,
                             std::uint16_t topic);

// The directory entry of a topic in 1..topicCount; false when it cannot be read.
bool ReadTopicEntry(const HelpFile& file, const HelpFileHeader& header, std::uint16_t topic,
                    TopicEntry& entry);

// Loads a topic into buffer (textBufferSize bytes; nothing outside it is touched): the packed
// bytes go into its tail and are unpacked towards its head. True when the text, from the
// buffer's first byte, reaches its end mark inside the buffer, scanned as the viewer scans it
// (a target mark skips the two bytes of its number). A missing or out-of-range topic, a
// directory entry or packed text that runs past the end of the file, packed bytes that do not
// fit the buffer, and a text that would overrun the buffer or its own unread packed bytes
// before its end mark fail the load, and leave an empty text in the buffer.
bool LoadTopicText(const HelpFile& file, const HelpFileHeader& header, std::uint16_t topic,
                   std::span<std::uint8_t> buffer);
// Unpacks the last packedLength bytes of buffer towards its head; the result as above.
bool UnpackTopic(const HelpPackTable& packTable, std::span<std::uint8_t> buffer,
                 std::size_t packedLength);

// The topic index's blocks: all C x S name bytes, and the C topic numbers of the index order.
// Each succeeds only when all its bytes arrive, and refuses a block of more than 65535 bytes.
bool ReadTopicNames(const HelpFile& file, const HelpFileHeader& header,
                    std::vector<std::uint8_t>& names);
bool ReadIndexOrder(const HelpFile& file, const HelpFileHeader& header,
                    std::vector<std::uint16_t>& order);

}  // namespace kor
