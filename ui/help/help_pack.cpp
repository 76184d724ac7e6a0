/*
 * Builds a help file image in memory, the counterpart of the unpacking reader. BuildHelpFile
 * checks that the source fits the format, adds an end mark to each text, settles the code table,
 * packs the topics and then appends header, names, directory, index order and texts in that order.
 * Packing comes before the header is written because textBufferSize and the directory offsets
 * depend on the packed sizes. PackTopic and UnpackBufferSize must agree on how many codes a byte
 * takes, or the computed buffer would be wrong.
 */
#include "ui/help/help_pack.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kor {
namespace {

constexpr std::uint8_t kLiteralCode = 15;
constexpr std::size_t kMaxField = 0xFFFF;
constexpr std::size_t kMaxOffset = 0xFFFFFFFE;  // all FF marks a missing topic

// Bits above the low 16 are dropped silently, so callers must have checked the range.
void PutLe16(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutLe32(std::vector<std::uint8_t>& out, std::size_t value) {
  PutLe16(out, value & 0xFFFF);
  PutLe16(out, (value >> 16) & 0xFFFF);
}

// The code of a table byte, or the literal code.
std::uint8_t CodeOf(std::uint8_t ch, const HelpPackTable& packTable) {
  const auto* found = std::find(packTable.begin(), packTable.end(), ch);
  // The table has 15 entries, so a byte that is not found gives index 15, which is exactly the
  // literal code.
  return static_cast<std::uint8_t>(found - packTable.begin());
}

std::size_t CodesOf(std::uint8_t ch, const HelpPackTable& packTable) {
  return CodeOf(ch, packTable) == kLiteralCode ? 3 : 1;
}

// The codes of a text, as written.
std::size_t CodeCount(std::string_view text, const HelpPackTable& packTable) {
  return std::accumulate(text.begin(), text.end(), std::size_t{0}, [&](std::size_t sum, char ch) {
    return sum + CodesOf(static_cast<std::uint8_t>(ch), packTable);
  });
}

struct PackedTopic {
  std::vector<std::uint8_t> bytes;
  std::size_t bufferSize = 0;
};

std::string WithEndMark(const HelpTopicSource& topic) {
  return topic.text + static_cast<char>(kHelpEndMark);
}

std::size_t NameSizeFor(const HelpFileSource& source) {
  if (source.nameSize) return *source.nameSize;
  std::size_t longest = 0;
  for (const HelpTopicSource& topic : source.topics) longest = std::max(longest, topic.name.size());
  // The sum may exceed 255 here; BuildHelpFile refuses it before it is narrowed to the header's
  // byte.
  return longest + 1;
}

bool NamesFit(const HelpFileSource& source, std::size_t nameSize) {
  return std::all_of(source.topics.begin(), source.topics.end(), [&](const HelpTopicSource& t) {
    // One byte of the record is taken by the length, so 20-byte records hold names of up to 19
    // characters. An empty name fits even when nameSize is 0.
    return t.name.empty() || t.name.size() < nameSize;
  });
}

// NamesFit must have passed, or the copy would run past the record. Zero filling brings each
// record to nameSize bytes, which the reader needs to find a name by multiplication.
void PutNames(std::vector<std::uint8_t>& image, const HelpFileSource& source,
              std::size_t nameSize) {
  for (const HelpTopicSource& topic : source.topics) {
    std::vector<std::uint8_t> record(nameSize, 0);
    if (nameSize > 0) {
      record[0] = static_cast<std::uint8_t>(topic.name.size());
      std::copy(topic.name.begin(), topic.name.end(), record.begin() + 1);
    }
    image.insert(image.end(), record.begin(), record.end());
  }
}

}  // namespace

std::string HelpCrossRef(std::uint16_t topic, std::string_view words) {
  std::string ref;
  ref += static_cast<char>(kHelpTargetMark);
  // The number goes low byte first: topic 300 (0x012C) becomes 0x2C, 0x01. Either byte may be
  // zero, which is why scans for the end mark skip both.
  ref += static_cast<char>(topic & 0xFF);
  ref += static_cast<char>(topic >> 8);
  ref += static_cast<char>(kHelpCrossRefMark);
  ref += words;
  ref += static_cast<char>(kHelpCrossRefMark);
  return ref;
}

HelpPackTable ChoosePackTable(std::span<const std::string> texts) {
  std::array<std::size_t, 256> counts{};
  for (const std::string& text : texts) {
    for (char ch : text) ++counts[static_cast<std::uint8_t>(ch)];
  }
  std::array<std::uint8_t, 256> bytes{};
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
  // The sort has to be stable: bytes start in ascending order, and equal counts keep it.
  std::stable_sort(bytes.begin(), bytes.end(),
                   [&](std::uint8_t a, std::uint8_t b) { return counts[a] > counts[b]; });
  HelpPackTable table{};
  std::copy_n(bytes.begin(), table.size(), table.begin());
  return table;
}

std::vector<std::uint8_t> PackTopic(std::string_view text, const HelpPackTable& packTable) {
  std::vector<std::uint8_t> codes;
  for (char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    const std::uint8_t code = CodeOf(ch, packTable);
    codes.push_back(code);
    if (code == kLiteralCode) {
      // The low half goes first, as the reader expects. 0x41 as a lone literal gives codes 15, 1,
      // 4 and a filler 0, packed as 0x1F, 0x04.
      codes.push_back(ch & 0x0F);
      codes.push_back(static_cast<std::uint8_t>(ch >> 4));
    }
  }
  if (codes.size() % 2 != 0) codes.push_back(0);
  std::vector<std::uint8_t> packed;
  for (std::size_t i = 0; i < codes.size(); i += 2) {
    packed.push_back(static_cast<std::uint8_t>(codes[i] | codes[i + 1] << 4));
  }
  return packed;
}

std::size_t UnpackBufferSize(std::string_view text, const HelpPackTable& packTable) {
  const std::size_t total = CodeCount(text, packTable);
  const std::size_t packedLength = (total + 1) / 2;
  // Character k, its codes taken, may be written when k < size - P + (bytes used up).
  std::size_t need = packedLength;
  std::size_t codes = 0;
  for (std::size_t k = 0; k < text.size(); ++k) {
    codes += CodesOf(static_cast<std::uint8_t>(text[k]), packTable);
    // This is that condition solved for size; codes / 2 counts only bytes with both halves taken.
    // For two table characters P is 1: the first needs 0 + 1 + 1 - 0 = 2 and the second 1 + 1 + 1
    // - 1 = 2, so two bytes are enough.
    need = std::max(need, k + packedLength + 1 - codes / 2);
  }
  // The odd code count's filler decodes to one more character, written when all is used up.
  if (total % 2 != 0) need = std::max(need, text.size() + 1);
  return need;
}

std::vector<std::uint8_t> EncodeHelpHeader(const HelpFileHeader& header) {
  std::vector<std::uint8_t> out(header.identification.begin(), header.identification.end());
  PutLe16(out, header.topicCount);
  PutLe16(out, header.textBufferSize);
  PutLe16(out, header.indexCount);
  out.push_back(header.nameSize);
  out.push_back(header.windowWidth);
  out.insert(out.end(), header.packTable.begin(), header.packTable.end());
  out.push_back(header.unused);
  return out;
}

bool BuildHelpFile(const HelpFileSource& source, std::vector<std::uint8_t>& image) {
  const std::size_t count = source.topics.size();
  const std::size_t nameSize = NameSizeFor(source);
  // The limits on count and nameSize are tested before the products, which keeps those small. The
  // order area's limit is the tighter one for topics: 32767 take 65534 bytes, one more is refused.
  if (count > kMaxField || nameSize > 0xFF || !NamesFit(source, nameSize) ||
      source.index.size() > count || count * nameSize > kMaxField || count * 2 > kMaxField) {
    return false;
  }
  std::vector<std::string> texts;
  // Missing topics get an entry too, so that texts[i] belongs to topics[i]; their bytes therefore
  // also count when the table is chosen.
  for (const HelpTopicSource& topic : source.topics) texts.push_back(WithEndMark(topic));
  const HelpPackTable packTable = source.packTable.value_or(ChoosePackTable(texts));

  std::vector<PackedTopic> packed;
  std::size_t bufferSize = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (source.topics[i].missing) {
      // An empty entry keeps packed in step with the topics and adds nothing to the offsets.
      packed.emplace_back();
      continue;
    }
    packed.push_back({PackTopic(texts[i], packTable), UnpackBufferSize(texts[i], packTable)});
    bufferSize = std::max(bufferSize, packed.back().bufferSize);
  }
  // A topic's buffer is never smaller than its packed bytes, so this limit also guarantees that
  // each packed length fits its 16-bit directory field.
  if (bufferSize > kMaxField) return false;

  HelpFileHeader header;
  header.identification = kHelpFileId;
  header.topicCount = static_cast<std::uint16_t>(count);
  header.textBufferSize = static_cast<std::uint16_t>(bufferSize);
  header.indexCount = static_cast<std::uint16_t>(source.index.size());
  header.nameSize = static_cast<std::uint8_t>(nameSize);
  header.windowWidth = source.windowWidth;
  header.packTable = packTable;

  std::vector<std::uint8_t> out = EncodeHelpHeader(header);
  PutNames(out, source, nameSize);
  // The first text follows the order area. With 2 topics and 10-byte names that is 28 + 20 + 12 +
  // 4 = 64, and each later text starts where the one before it ends.
  std::size_t offset = HelpOrderOffset(header) + count * 2;
  for (std::size_t i = 0; i < count; ++i) {
    if (offset > kMaxOffset) return false;
    PutLe32(out, source.topics[i].missing ? kMissingTopicOffset : offset);
    PutLe16(out, packed[i].bytes.size());
    offset += packed[i].bytes.size();
  }
  // The order area has one entry per topic even when the index is shorter, because the reader
  // fetches topicCount numbers; the rest is filled with 0.
  for (std::size_t i = 0; i < count; ++i)
    PutLe16(out, i < source.index.size() ? source.index[i] : 0);
  for (const PackedTopic& topic : packed)
    out.insert(out.end(), topic.bytes.begin(), topic.bytes.end());
  image = std::move(out);
  return true;
}

}  // namespace kor
