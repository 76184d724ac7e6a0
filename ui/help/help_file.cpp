#include "ui/help/help_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "sys/allocation.h"
#include "sys/dos_error.h"
#include "sys/file_system.h"
#include "ui/help/help_token.h"

namespace kor {
namespace {

constexpr std::size_t kMaxBlockBytes = 0xFFFF;  // each block is one 16-bit sized read
constexpr std::uint8_t kLiteralCode = 15;

std::uint16_t Le16(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return static_cast<std::uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
}

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t pos) {
  // The high half is widened to unsigned 32 bits before the shift, since a 16-bit value would be
  // shifted as a signed int.
  return static_cast<std::uint32_t>(Le16(bytes, pos)) |
         static_cast<std::uint32_t>(Le16(bytes, pos + 2)) << 16;
}

// Reads up to out.size() bytes at offset: got says how many came before the end of the file.
int ReadAt(const HelpFile& file, std::uint64_t offset, std::span<std::uint8_t> out,
           std::size_t& got) {
  got = 0;
  // pread may deliver fewer bytes than asked, so the loop goes on until out is full, the file ends
  // or an error comes. A call interrupted by a signal is repeated, and the bytes already counted
  // in got are kept.
  while (got < out.size()) {
    const std::uint64_t at = offset + got;
    // An offset beyond off_t counts as the end of the file: the result is 0 with got short, which
    // ReadExactly turns into a failure.
    if (at > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    const ssize_t count =
        pread(file.fd, out.data() + got, out.size() - got, static_cast<off_t>(at));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return DosErrorFromErrno(errno);
    if (count == 0) return 0;
    got += static_cast<std::size_t>(count);
  }
  return 0;
}

bool ReadExactly(const HelpFile& file, std::uint64_t offset, std::span<std::uint8_t> out) {
  std::size_t got = 0;
  return ReadAt(file, offset, out, got) == 0 && got == out.size();
}

template <typename T>
bool Allocate(std::vector<T>& block, std::size_t size) {
  return TryAllocate([&] { block.assign(size, T{}); });
}

// The size is tested before anything is allocated. A size of 0 succeeds with an empty block; after
// a failed read the block may be sized and partly filled, so callers have to go by the result.
bool ReadBlock(const HelpFile& file, std::uint64_t offset, std::size_t size,
               std::vector<std::uint8_t>& block) {
  return size <= kMaxBlockBytes && Allocate(block, size) && ReadExactly(file, offset, block);
}

bool TopicInRange(const HelpFileHeader& header, std::uint16_t topic) {
  return topic >= 1 && topic <= header.topicCount;
}

// The four-bit codes of the packed bytes, low half first; a byte is used up once its high
// half has been taken.
struct CodeReader {
  std::span<const std::uint8_t> buffer;
  std::size_t next;  // the first byte not used up
  bool highHalf = false;

  bool Next(std::uint8_t& code) {
    if (next == buffer.size()) return false;
    if (highHalf) {
      code = static_cast<std::uint8_t>(buffer[next++] >> 4);
    } else {
      // next stays on this byte because its high half is still to come; the write check in
      // UnpackTopic depends on that.
      code = buffer[next] & 0x0F;
    }
    highHalf = !highHalf;
    return true;
  }
};

// The text reaches its end mark within its first length bytes, a target's number skipped.
bool EndsWithin(std::span<const std::uint8_t> text, std::size_t length) {
  std::size_t pos = 0;
  while (pos < length) {
    const HelpToken token = HelpTokenAt(text.first(length), pos);
    if (token.kind == HelpTokenKind::End) return true;
    pos += token.length;
  }
  return false;
}

}  // namespace

bool HelpIdentificationMatches(const HelpFileHeader& header) {
  return header.identification == kHelpFileId;
}

std::uint64_t HelpDirectoryOffset(const HelpFileHeader& header) {
  // With 10 topics and 20-byte names the directory starts at 28 + 200 = 228, and the order area at
  // 228 + 60 = 288.
  return kHelpNamesOffset + std::uint64_t{header.topicCount} * header.nameSize;
}

std::uint64_t HelpOrderOffset(const HelpFileHeader& header) {
  return HelpDirectoryOffset(header) + std::uint64_t{header.topicCount} * kTopicEntrySize;
}

HelpFile::~HelpFile() {
  close(fd);
}

int HelpFileOpen(const std::string& path, std::unique_ptr<HelpFile>& file) {
  int fd = -1;
  if (const int status = OpenRegularFile(path, O_RDONLY, fd); status != 0) return status;
  file = std::make_unique<HelpFile>(fd);
  return 0;
}

int HelpReadHeader(const HelpFile& file, HelpFileHeader& header) {
  std::array<std::uint8_t, kHelpHeaderSize> bytes{};
  std::size_t got = 0;
  if (const int error = ReadAt(file, 0, bytes, got); error != 0) return error;
  if (got < bytes.size()) return kDiskReadError;
  HelpFileHeader read;
  std::copy_n(bytes.begin(), read.identification.size(), read.identification.begin());
  if (!HelpIdentificationMatches(read)) return kHelpBadIdentification;
  read.topicCount = Le16(bytes, 4);
  read.textBufferSize = Le16(bytes, 6);
  read.indexCount = Le16(bytes, 8);
  read.nameSize = bytes[10];
  read.windowWidth = bytes[11];
  std::copy_n(bytes.begin() + 12, kHelpPackTableSize, read.packTable.begin());
  read.unused = bytes[27];
  header = read;
  return 0;
}

std::string ReadTopicName(const HelpFile& file, const HelpFileHeader& header, std::uint16_t topic) {
  if (header.nameSize == 0 || !TopicInRange(header, topic)) return {};
  // nameSize is one byte, so 255 bytes hold the largest possible record.
  std::array<std::uint8_t, 255> bytes{};
  const std::span<std::uint8_t> record(bytes.data(), header.nameSize);
  if (!ReadExactly(file, kHelpNamesOffset + (topic - 1ULL) * header.nameSize, record)) return {};
  return TopicNameFromRecord(record);
}

std::string TopicNameFromRecord(std::span<const std::uint8_t> record) {
  if (record.empty()) return {};
  // The length byte comes from the file and is capped: 200 in a 20-byte record yields 19
  // characters.
  const std::size_t length = std::min<std::size_t>(record[0], record.size() - 1);
  return {record.begin() + 1, record.begin() + 1 + static_cast<std::ptrdiff_t>(length)};
}

std::string TopicNameInBlock(std::span<const std::uint8_t> names, std::uint8_t nameSize,
                             std::uint16_t topic) {
  // For topic 0 this wraps to a huge unsigned value, which is harmless because the next line
  // rejects topic 0 before start is used.
  const std::size_t start = (topic - 1ULL) * nameSize;
  if (topic == 0 || nameSize == 0 || start + nameSize > names.size()) return {};
  return TopicNameFromRecord(names.subspan(start, nameSize));
}

bool ReadTopicEntry(const HelpFile& file, const HelpFileHeader& header, std::uint16_t topic,
                    TopicEntry& entry) {
  std::array<std::uint8_t, kTopicEntrySize> bytes{};
  if (!TopicInRange(header, topic) ||
      !ReadExactly(file, HelpDirectoryOffset(header) + (topic - 1ULL) * kTopicEntrySize, bytes)) {
    return false;
  }
  entry = {Le32(bytes, 0), Le16(bytes, 4)};
  return true;
}

bool LoadTopicText(const HelpFile& file, const HelpFileHeader& header, std::uint16_t topic,
                   std::span<std::uint8_t> buffer) {
  TopicEntry entry;
  // The order of these tests matters: the entry must be read before its fields are looked at, and
  // last() requires a length no greater than the buffer. With a 100-byte buffer and 40 packed
  // bytes, the read fills positions 60 to 99.
  const bool loaded = ReadTopicEntry(file, header, topic, entry) &&
                      entry.offset != kMissingTopicOffset && entry.packedLength <= buffer.size() &&
                      ReadExactly(file, entry.offset, buffer.last(entry.packedLength)) &&
                      UnpackTopic(header.packTable, buffer, entry.packedLength);
  if (!loaded && !buffer.empty()) buffer[0] = kHelpEndMark;
  return loaded;
}

bool UnpackTopic(const HelpPackTable& packTable, std::span<std::uint8_t> buffer,
                 std::size_t packedLength) {
  if (packedLength > buffer.size()) return false;
  CodeReader codes{buffer, buffer.size() - packedLength};
  std::size_t out = 0;
  std::uint8_t code = 0;
  // Writing in front of the first byte not used up never touches a packed byte still needed;
  // whatever cannot be written so lies behind the end mark or fails the text.
  while (codes.Next(code)) {
    std::uint8_t ch = code < kLiteralCode ? packTable[code] : 0;
    if (code == kLiteralCode) {
      // A literal's low half comes first: codes 15, 1, 4 give 1 | 4 << 4 = 0x41. If the packed
      // bytes run out inside a literal, decoding stops and the text decoded so far decides the
      // result.
      std::uint8_t low = 0, high = 0;
      if (!codes.Next(low) || !codes.Next(high)) break;
      ch = static_cast<std::uint8_t>(low | high << 4);
    }
    // Stopping here is not yet a failure, since a text whose end mark is already written still
    // passes the final scan.
    if (out >= codes.next) break;
    buffer[out++] = ch;
  }
  // Only the out bytes written are scanned; behind them lie leftover packed bytes, where a zero
  // would mean nothing.
  return EndsWithin(buffer, out);
}

bool ReadTopicNames(const HelpFile& file, const HelpFileHeader& header,
                    std::vector<std::uint8_t>& names) {
  return ReadBlock(file, kHelpNamesOffset, std::size_t{header.topicCount} * header.nameSize, names);
}

bool ReadIndexOrder(const HelpFile& file, const HelpFileHeader& header,
                    std::vector<std::uint16_t>& order) {
  std::vector<std::uint8_t> bytes;
  if (!ReadBlock(file, HelpOrderOffset(header), std::size_t{header.topicCount} * 2, bytes) ||
      !Allocate(order, header.topicCount)) {
    return false;
  }
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = Le16(bytes, 2 * i);
  return true;
}

}  // namespace kor
