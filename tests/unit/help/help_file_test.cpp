/*
 * Builds help files as byte images, writes them to temporary files and reads them back, checking
 * header, names, index order, packed texts and the outcome for damaged input. OpenFile is the
 * usual way in: it opens an image and decodes the header, and its Load unpacks a topic between
 * guard bytes. Names, order and topics are located through that header, so it has to be read
 * first. In the file, numbers are stored low byte first and topics count from 1.
 */
#include "ui/help/help_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sys/dos_error.h"
#include "tests/support/case_name.h"
#include "tests/unit/help/help_test_file.h"
#include "ui/help/help_pack.h"

namespace kor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Non-zero, so a stray end mark or zero fill shows up; a stray byte of this same value would go
// unnoticed.
constexpr std::uint8_t kGuard = 0xA5;

// Copies zero bytes too, so texts with embedded zeros compare whole. length must not exceed
// buffer.size(); nothing here checks it.
std::string Text(const Bytes& buffer, std::size_t length) {
  return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length)};
}

std::string WithEnd(std::string text) {
  text += '\0';
  return text;
}

// Targets are two-byte numbers: 1 is stored as 01 00 and 0 as 00 00. A search for the end mark has
// to step over these zeros.
const std::string kCrossRefText =
    "First line\rsee " + HelpCrossRef(1, "the start") + " and " + HelpCrossRef(0, "the index");

HelpFileSource ThreeTopics() {
  HelpFileSource source;
  // The literals are split because a hex escape takes in the hex digits that follow it: in
  // "\x01emphasis" the e would join the number. The third text adds bytes above 0x7F behind a long
  // run.
  source.topics = {{"Start",
                    "Hello there\r\x01"
                    "emphasis\x01\r\x0c"
                    "page two"},
                   {"Second", kCrossRefText},
                   {"Third", std::string(300, 'x') + "\xFE\xB3 the end"}};
  source.index = {3, 1, 2};
  return source;
}

// One open help file of a test.
struct OpenFile {
  // result keeps the first failure, that of the open or else that of the header read. The header
  // is read only after a successful open, because file is dereferenced for it.
  explicit OpenFile(const Bytes& image) : temp(image) {
    result = HelpFileOpen(temp.Path(), file);
    if (result == 0) result = HelpReadHeader(*file, header);
  }
  // The topic's text as loaded into a buffer of textBufferSize bytes between guard bytes;
  // "!" when the load fails. A failed load must leave an empty text; no load may write
  // outside the buffer.
  std::string Load(std::uint16_t topic, std::size_t bufferSize) const {
    // The buffer starts 32 bytes into room and has 32 bytes behind it, hence the extra 64. It
    // holds the guard value too, so an end mark found in it was written by the load.
    Bytes room(bufferSize + 64, kGuard);
    const std::span<std::uint8_t> buffer(room.data() + 32, bufferSize);
    const bool loaded = LoadTopicText(*file, header, topic, buffer);
    EXPECT_TRUE(std::all_of(room.begin(), room.begin() + 32, [](auto b) { return b == kGuard; }));
    EXPECT_TRUE(std::all_of(room.end() - 32, room.end(), [](auto b) { return b == kGuard; }));
    if (!loaded) {
      if (!buffer.empty()) {
        EXPECT_EQ(buffer[0], kHelpEndMark);
      }
      return "!";
    }
    std::string shown = ShownText(buffer);
    EXPECT_NE(shown, "?") << "a loaded text without its end mark";
    return shown;
  }
  std::string Load(std::uint16_t topic) const { return Load(topic, header.textBufferSize); }

  TempHelpFile temp;
  std::unique_ptr<HelpFile> file;
  HelpFileHeader header;
  int result = -1;
};

// --- The header.

TEST(HelpHeaderTest, DecodesEveryFieldLittleEndian) {
  // The bytes 0x01 to 0x09 are all different, so swapped fields or a number read high byte first
  // give a wrong value. topicCount 0x0102, for instance, is stored as 02 01 at bytes 4 and 5.
  HelpFileHeader want;
  want.identification = kHelpFileId;
  want.topicCount = 0x0102;
  want.textBufferSize = 0x0304;
  want.indexCount = 0x0506;
  want.nameSize = 0x07;
  want.windowWidth = 0x08;
  want.packTable = kExampleTable;
  want.unused = 0x09;
  const Bytes bytes = EncodeHelpHeader(want);
  ASSERT_EQ(bytes.size(), kHelpHeaderSize);
  EXPECT_EQ(bytes[4], 0x02);
  EXPECT_EQ(bytes[5], 0x01);
  const OpenFile open(bytes);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.header.topicCount, 0x0102);
  EXPECT_EQ(open.header.textBufferSize, 0x0304);
  EXPECT_EQ(open.header.indexCount, 0x0506);
  EXPECT_EQ(open.header.nameSize, 0x07);
  EXPECT_EQ(open.header.windowWidth, 0x08);
  EXPECT_EQ(open.header.packTable, kExampleTable);
  EXPECT_EQ(open.header.unused, 0x09);
  EXPECT_TRUE(HelpIdentificationMatches(open.header));
}

struct HeaderCase {
  const char* name;
  // A function, so the image is built when its test runs and not when the case list is set up.
  std::function<Bytes()> image;
  int want;
};

Bytes ValidHeader() {
  HelpFileHeader header;
  header.identification = kHelpFileId;
  return EncodeHelpHeader(header);
}

Bytes Resized(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes WithId(const char* id) {
  Bytes bytes = ValidHeader();
  std::copy_n(id, 4, bytes.begin());
  return bytes;
}

class HelpHeaderCheckTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HelpHeaderCheckTest, GivesItsResult) {
  const OpenFile open(GetParam().image());
  EXPECT_EQ(open.result, GetParam().want);
}

// A header one byte short of 28 is a read error, while bytes behind a full header do not matter.
// ShortAndWrongId pins the order of the checks: the short read is reported, not the
// identification. Letter case counts in the identification.
INSTANTIATE_TEST_SUITE_P(
    Cases, HelpHeaderCheckTest,
    ::testing::Values(
        HeaderCase{"Valid", ValidHeader, 0},
        HeaderCase{"ValidWithMore", [] { return Resized(ValidHeader(), 500); }, 0},
        HeaderCase{"Empty", [] { return Bytes(); }, kDiskReadError},
        HeaderCase{"OneShort", [] { return Resized(ValidHeader(), 27); }, kDiskReadError},
        HeaderCase{"ShortAndWrongId", [] { return Resized(WithId("XXXX"), 10); }, kDiskReadError},
        HeaderCase{"WrongId", [] { return WithId("TPH1"); }, kHelpBadIdentification},
        HeaderCase{"LowerCaseId", [] { return WithId("tph2"); }, kHelpBadIdentification}),
    CaseName());

// A descriptor open for writing only cannot be read.
TEST(HelpHeaderTest, AFailedReadGivesItsErrorNumber) {
  std::string name = (std::filesystem::temp_directory_path() / "kortools-help-XXXXXX").string();
  const int made = mkstemp(name.data());
  ASSERT_GE(made, 0);
  const Bytes image = ValidHeader();
  EXPECT_EQ(write(made, image.data(), image.size()), static_cast<ssize_t>(image.size()));
  close(made);
  const int fd = open(name.c_str(), O_WRONLY);
  // Removing the name at once leaves the open file usable through fd and nothing behind on the
  // disk, even if the next check ends the test.
  unlink(name.c_str());
  ASSERT_GE(fd, 0);
  const HelpFile file(fd);
  HelpFileHeader header;
  header.topicCount = 77;
  EXPECT_EQ(HelpReadHeader(file, header), DosErrorFromErrno(EBADF));
  EXPECT_EQ(header.topicCount, 77);  // untouched
}

// A failed open must leave the caller's pointer empty as well as return the error, so that no
// half-made object is handed out.
TEST(HelpHeaderTest, AFileThatCannotBeOpenedGivesItsErrorNumber) {
  std::unique_ptr<HelpFile> file;
  EXPECT_EQ(HelpFileOpen("/nonexistent/toolshlp.hlp", file), DosErrorFromErrno(ENOENT));
  EXPECT_EQ(file, nullptr);
}

// --- Unpacking in place.

TEST(HelpUnpackTest, UnpacksTheExampleInPlace) {
  const std::string text("te\r\0", 4);
  const std::size_t size = UnpackBufferSize(text, kExampleTable);
  EXPECT_EQ(size, 5u);
  Bytes buffer(size, 0);
  // Codes are half bytes, low half first: 2 gives t, 1 gives e, then 15, 13, 0 is the literal 0x0D
  // and 15, 0, 0 the end mark. Eight codes make four bytes.
  const Bytes packed = {0x12, 0xDF, 0xF0, 0x00};
  // The packed bytes sit at the end and the text grows from the front. Byte 0 is free for t, and e
  // goes to byte 1, whose two codes are used up by then. In a 4-byte buffer t would land on byte 0
  // while the code of e still had to be read from it.
  std::copy(packed.begin(), packed.end(), buffer.end() - 4);
  ASSERT_TRUE(UnpackTopic(kExampleTable, buffer, packed.size()));
  EXPECT_EQ(Text(buffer, 4), text);
}

// A literal takes one and a half bytes packed but one unpacked. Four characters make 12 codes or 6
// bytes, and the output cannot catch up with the input, so no spare byte is needed.
TEST(HelpUnpackTest, AllLiteralCodesUnpackToTheirBytes) {
  // 'H', 'Z', '!' and the end mark: code 15 and the two halves of each.
  const Bytes packed = {0x8F, 0xF4, 0x5A, 0x1F, 0xF2, 0x00};
  const std::string text("HZ!\0", 4);
  EXPECT_EQ(PackTopic(text, kExampleTable), packed);
  EXPECT_EQ(UnpackBufferSize(text, kExampleTable), packed.size());
  Bytes buffer = packed;
  ASSERT_TRUE(UnpackTopic(kExampleTable, buffer, packed.size()));
  EXPECT_EQ(Text(buffer, 4), text);
}

// Eight codes fill four bytes: t, e, three for the end mark and three for 0xFE. Dropping the last
// byte leaves the second literal unfinished, but the text has ended before it, so unpacking
// succeeds.
TEST(HelpUnpackTest, ALiteralCutOffBehindTheEndMarkLeavesTheTextWhole) {
  Bytes packed = PackTopic(std::string("te\0\xFE", 4), kExampleTable);
  ASSERT_EQ(packed.size(), 4u);
  packed.pop_back();  // 15 and the first half of 0xFE stay
  Bytes buffer(8, 0);
  std::copy(packed.begin(), packed.end(), buffer.end() - 3);
  ASSERT_TRUE(UnpackTopic(kExampleTable, buffer, packed.size()));
  EXPECT_EQ(ShownText(buffer), "te");
}

// --- Names.

TEST(HelpNameTest, ARecordOfTwentyBytesWithLengthFiveGivesFiveCharacters) {
  HelpFileSource source = ThreeTopics();
  source.nameSize = 20;
  source.topics[1].name = "Alpha";
  Bytes image = BuildImage(source);
  // Record 2 starts at 48. Its length byte and five letters take 48 to 53, so the X bytes fill 54
  // to 67, the rest of the record; a reader ignoring the length would return them.
  std::fill_n(image.begin() + 28 + 20 + 6, 14, 'X');  // the unused bytes of record 2
  const OpenFile open(image);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 2), "Alpha");
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 1), "Start");
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 3), "Third");
}

TEST(HelpNameTest, ALengthByteAboveTheRecordIsCutToTheRecord) {
  HelpFileSource source = ThreeTopics();
  source.nameSize = 8;
  Bytes image = BuildImage(source);
  // The record starts at 28 + 16 = 44. Its 8 bytes hold the length byte and at most 7 characters,
  // so 200 is cut to 7 and the two zeros become part of the name.
  image[28 + 2 * 8] = 200;  // topic 3: "Third" and then two unused bytes
  const OpenFile open(image);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 3), std::string("Third\0\0", 7));
  std::vector<std::uint8_t> names;
  ASSERT_TRUE(ReadTopicNames(*open.file, open.header, names));
  EXPECT_EQ(TopicNameInBlock(names, 8, 3), std::string("Third\0\0", 7));
}

// An empty record, topic 0 and topic 4 of 3 give the same empty name. The single read and the
// lookup in the block have to agree on numbers out of range.
TEST(HelpNameTest, NoNameWhereThereIsNone) {
  HelpFileSource source = ThreeTopics();
  source.topics[0].name = "";
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 1), "");
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 0), "");
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 4), "");
  std::vector<std::uint8_t> names;
  ASSERT_TRUE(ReadTopicNames(*open.file, open.header, names));
  EXPECT_EQ(TopicNameInBlock(names, open.header.nameSize, 2), "Second");
  EXPECT_EQ(TopicNameInBlock(names, open.header.nameSize, 0), "");
  EXPECT_EQ(TopicNameInBlock(names, open.header.nameSize, 4), "");
}

TEST(HelpNameTest, NameSizeZeroGivesNoNames) {
  HelpFileSource source = ThreeTopics();
  for (HelpTopicSource& topic : source.topics) topic.name.clear();
  source.nameSize = 0;
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.header.nameSize, 0);
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 1), "");
  EXPECT_EQ(open.Load(2), kCrossRefText);
}

TEST(HelpNameTest, ANameCutOffByTheEndOfTheFileIsNoName) {
  HelpFileSource source = ThreeTopics();
  source.nameSize = 10;
  const Bytes image = BuildImage(source);
  // The third record starts at 48 and keeps 9 of its 10 bytes. "Third" and its length byte need
  // just 6, yet a record that cannot be read in full gives no name.
  const OpenFile open(Bytes(image.begin(), image.begin() + std::ptrdiff_t{28 + 2 * 10 + 9}));
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 2), "Second");
  EXPECT_EQ(ReadTopicName(*open.file, open.header, 3), "");
}

// --- Topics.

TEST(HelpTopicTest, LoadsEveryTopicOfAFile) {
  const HelpFileSource source = ThreeTopics();
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.header.topicCount, 3);
  EXPECT_EQ(open.header.indexCount, 3);
  for (std::uint16_t t = 1; t <= 3; ++t) EXPECT_EQ(open.Load(t), source.topics[t - 1U].text) << t;
}

TEST(HelpTopicTest, ATargetNumberWithAZeroByteIsNoEndMark) {
  const OpenFile open(BuildImage(ThreeTopics()));
  ASSERT_EQ(open.result, 0);
  Bytes buffer(open.header.textBufferSize);
  ASSERT_TRUE(LoadTopicText(*open.file, open.header, 2, buffer));
  // One byte more than the text, so the comparison covers the end mark. The search below makes
  // sure the text really has a zero inside a target, without which the test would prove nothing.
  const std::string loaded = Text(buffer, kCrossRefText.size() + 1);
  EXPECT_EQ(loaded, WithEnd(kCrossRefText));
  EXPECT_NE(loaded.find(std::string("\x04\x01\x00", 3)), std::string::npos);
}

TEST(HelpTopicTest, ATopicWithAnFFOffsetCannotBeLoaded) {
  HelpFileSource source = ThreeTopics();
  source.topics[1].missing = true;
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.Load(1), source.topics[0].text);
  EXPECT_EQ(open.Load(2), "!");
  EXPECT_EQ(open.Load(3), source.topics[2].text);
}

// With the end mark in the table and letters only, the text is the whole buffer.
TEST(HelpTopicTest, ATopicFillingTheWholeBufferUnpacksCompletely) {
  HelpFileSource source;
  HelpPackTable table = kExampleTable;
  table[14] = kHelpEndMark;
  source.packTable = table;
  source.topics = {{"Full", "tea at ease tattle at east seen"}};
  const std::string text = WithEnd(source.topics[0].text);
  ASSERT_EQ(UnpackBufferSize(text, table), text.size());
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  ASSERT_EQ(open.header.textBufferSize, text.size());
  EXPECT_EQ(open.Load(1), source.topics[0].text);
}

TEST(HelpTopicTest, ABufferTooSmallToUnpackInPlaceFailsTheTopic) {
  const HelpFileSource source = ThreeTopics();
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  const std::string text = WithEnd(source.topics[0].text);
  const std::size_t need = UnpackBufferSize(text, open.header.packTable);
  EXPECT_EQ(open.Load(1, need), source.topics[0].text);
  // Sizes 0 to need - 2 have to fail and need itself works; need - 1 is left out, so the test says
  // nothing about that size.
  for (std::size_t size = 0; size < need - 1; ++size) EXPECT_EQ(open.Load(1, size), "!") << size;
}

// --- The index blocks.

TEST(HelpBlockTest, ReadsTheNamesAndTheOrder) {
  const OpenFile open(BuildImage(ThreeTopics()));
  ASSERT_EQ(open.result, 0);
  std::vector<std::uint8_t> names;
  std::vector<std::uint16_t> order;
  ASSERT_TRUE(ReadTopicNames(*open.file, open.header, names));
  ASSERT_TRUE(ReadIndexOrder(*open.file, open.header, order));
  EXPECT_EQ(names.size(), 3u * open.header.nameSize);
  EXPECT_EQ(TopicNameInBlock(names, open.header.nameSize, 1), "Start");
  EXPECT_EQ(TopicNameInBlock(names, open.header.nameSize, 3), "Third");
  EXPECT_EQ(order, (std::vector<std::uint16_t>{3, 1, 2}));
}

TEST(HelpBlockTest, TheOrderAreaIsPaddedBehindTheIndexEntries) {
  HelpFileSource source = ThreeTopics();
  // The area has one entry per topic, not per index entry: three topics with one entry in use give
  // 2, 0, 0. indexCount tells how many count.
  source.index = {2};
  const OpenFile open(BuildImage(source));
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.header.indexCount, 1);
  std::vector<std::uint16_t> order;
  ASSERT_TRUE(ReadIndexOrder(*open.file, open.header, order));
  EXPECT_EQ(order, (std::vector<std::uint16_t>{2, 0, 0}));
}

// Blocks above 65535 bytes are refused even when the file holds them.
TEST(HelpBlockTest, BlocksThatDoNotFitSixteenBitsAreRefused) {
  Bytes image = ValidHeader();
  // Large enough for both layouts: 28 + 80000 + 8000 bytes here and 28 + 40000 + 80000 below. A
  // refusal can therefore not come from the end of the file.
  image.resize(400'000, 0);
  PatchLe16(image, 4, 4000);  // 4000 topics of 20-byte names: 80000 name bytes
  image[10] = 20;
  OpenFile wide(image);
  ASSERT_EQ(wide.result, 0);
  std::vector<std::uint8_t> names;
  std::vector<std::uint16_t> order;
  EXPECT_FALSE(ReadTopicNames(*wide.file, wide.header, names));
  EXPECT_TRUE(ReadIndexOrder(*wide.file, wide.header, order));
  EXPECT_EQ(order.size(), 4000u);

  PatchLe16(image, 4, 40000);  // 80000 order bytes, 40000 name bytes
  image[10] = 1;
  OpenFile many(image);
  ASSERT_EQ(many.result, 0);
  EXPECT_TRUE(ReadTopicNames(*many.file, many.header, names));
  EXPECT_FALSE(ReadIndexOrder(*many.file, many.header, order));
}

TEST(HelpBlockTest, ABlockCutOffByTheEndOfTheFileFails) {
  const Bytes image = BuildImage(ThreeTopics());
  const HelpFileHeader header = HeaderOf(image);
  const auto orderEnd = static_cast<std::ptrdiff_t>(HelpOrderOffset(header) + 6);
  const OpenFile cutOrder(Bytes(image.begin(), image.begin() + orderEnd - 1));
  std::vector<std::uint8_t> names;
  std::vector<std::uint16_t> order;
  EXPECT_TRUE(ReadTopicNames(*cutOrder.file, cutOrder.header, names));
  EXPECT_FALSE(ReadIndexOrder(*cutOrder.file, cutOrder.header, order));
  const OpenFile cutNames(
      Bytes(image.begin(), image.begin() + std::ptrdiff_t{28 + 3 * header.nameSize - 1}));
  EXPECT_FALSE(ReadTopicNames(*cutNames.file, cutNames.header, names));
}

// --- Malformed files: every one fails the topic cleanly, inside the buffer.

struct MalformedCase {
  const char* name;
  // Changes image in place and may resize it. header was decoded before the damage, so offsets
  // worked out from it still fit the original layout.
  std::function<void(Bytes& image, const HelpFileHeader& header)> spoil;
  std::uint16_t topic;
};

class HelpMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(HelpMalformedTest, FailsTheTopic) {
  Bytes image = BuildImage(ThreeTopics());
  GetParam().spoil(image, HeaderOf(image));
  const OpenFile open(image);
  ASSERT_EQ(open.result, 0);
  EXPECT_EQ(open.Load(GetParam().topic), "!");
}

void SetPacked(Bytes& image, const HelpFileHeader& header, std::uint16_t topic,
               std::uint32_t offset, std::uint16_t length) {
  PatchLe32(image, TopicEntryOffset(header, topic), offset);
  PatchLe16(image, TopicEntryOffset(header, topic) + 4, length);
}

std::uint32_t OffsetOf(const Bytes& image, const HelpFileHeader& header, std::uint16_t topic) {
  const std::uint64_t at = TopicEntryOffset(header, topic);
  return static_cast<std::uint32_t>(image[at] | image[at + 1] << 8 | image[at + 2] << 16 |
                                    image[at + 3] << 24);
}

// Packs text as topic 1's new packed bytes at the end of the image.
void Replace(Bytes& image, const HelpFileHeader& header, const Bytes& packed) {
  // The entry is set before the bytes are added, while image.size() is still the offset where they
  // will start. The length is stored in two bytes, so packed has to stay below 65536.
  SetPacked(image, header, 1, static_cast<std::uint32_t>(image.size()),
            static_cast<std::uint16_t>(packed.size()));
  image.insert(image.end(), packed.begin(), packed.end());
}

// Several cases lengthen the file so that its end is not what makes the load fail.
// OffsetNearTheLimit is about the sum of offset and length: 0xFFFFFFFE + 4 wraps to 2 in 32 bits
// and would then look like a place inside the file.
const MalformedCase kMalformedCases[] = {
    {"TopicZero", [](Bytes&, const HelpFileHeader&) {}, 0},
    {"TopicAboveTheCount", [](Bytes&, const HelpFileHeader&) {}, 4},
    {"TopicFarAboveTheCount", [](Bytes&, const HelpFileHeader&) {}, 0xFFFF},
    {"DirectoryPastTheEnd",
     [](Bytes& image, const HelpFileHeader&) { PatchLe16(image, 4, 0xFFFF); }, 0xFFFF},
    {"PackedLengthAboveTheBuffer",
     [](Bytes& image, const HelpFileHeader& h) {
       SetPacked(image, h, 1, OffsetOf(image, h, 1),
                 static_cast<std::uint16_t>(h.textBufferSize + 1));
       // With these bytes added, the whole packed range lies inside the file, so the length above
       // the buffer is what has to be noticed.
       image.resize(image.size() + h.textBufferSize + 1, 'x');
     },
     1},
    {"HugePackedLength",
     [](Bytes& image, const HelpFileHeader& h) {
       SetPacked(image, h, 1, OffsetOf(image, h, 1), 0xFFFF);
     },
     1},
    {"NoBuffer", [](Bytes& image, const HelpFileHeader&) { PatchLe16(image, 6, 0); }, 1},
    {"BufferSmallerThanThePackedBytes",
     [](Bytes& image, const HelpFileHeader& h) {
       SetPacked(image, h, 1, OffsetOf(image, h, 1), h.textBufferSize);
       PatchLe16(image, 6, static_cast<std::uint16_t>(h.textBufferSize - 1));
       image.resize(image.size() + h.textBufferSize, 'x');
     },
     1},
    {"OffsetPastTheEnd",
     [](Bytes& image, const HelpFileHeader& h) {
       SetPacked(image, h, 3, static_cast<std::uint32_t>(image.size() + 1), 4);
     },
     3},
    {"OffsetNearTheLimit",
     [](Bytes& image, const HelpFileHeader& h) { SetPacked(image, h, 3, 0xFFFFFFFE, 4); }, 3},
    {"PackedBytesRunPastTheEnd",
     [](Bytes& image, const HelpFileHeader& h) { image.resize(OffsetOf(image, h, 3) + 10); }, 3},
    {"NoPackedBytes",
     [](Bytes& image, const HelpFileHeader& h) {
       SetPacked(image, h, 1, OffsetOf(image, h, 1), 0);
     },
     1},
    {"NoEndMark",
     [](Bytes& image, const HelpFileHeader& h) {
       Replace(image, h, PackTopic("tea", h.packTable));
     },
     1},
    {"EndMarkInsideATarget",
     [](Bytes& image, const HelpFileHeader& h) {
       // The text stops after the first byte of a two-byte target, so its zero is half a number
       // and not the end.
       Replace(image, h, PackTopic(std::string("ab\x04\0", 4), h.packTable));
     },
     1},
    {"LiteralCutInItsMiddle",
     [](Bytes& image, const HelpFileHeader& h) {
       const char c0 = static_cast<char>(h.packTable[0]);
       Bytes packed = PackTopic(std::string{c0, c0, '\xFE', '\0'}, h.packTable);
       // The codes start 0, 0, 15, 14, 15. Two bytes hold the first four, so 0xFE keeps its low
       // half 14 and loses the high one.
       packed.resize(2);  // two single codes, then 15 and one half of 0xFE
       Replace(image, h, packed);
     },
     1},
    {"LiteralCutAfterItsCode",
     [](Bytes& image, const HelpFileHeader& h) {
       const char c0 = static_cast<char>(h.packTable[0]);
       Bytes packed = PackTopic(std::string{c0, '\xFE', '\0'}, h.packTable);
       packed.resize(1);  // a single code, then 15 and nothing
       Replace(image, h, packed);
     },
     1},
    {"TextLongerThanTheBuffer",
     [](Bytes& image, const HelpFileHeader& h) {
       // Single codes: half as many packed bytes as the buffer holds, twice the text.
       const std::string text = std::string(h.textBufferSize + 9U, char(h.packTable[0])) + '\0';
       // For a buffer of 320 bytes, the text is 329 characters and the mark, packed in about 165
       // bytes. The packed bytes fit, so the failure has to come while unpacking.
       Replace(image, h, PackTopic(text, h.packTable));
     },
     1},
    {"UnpackingWouldOverwriteUnreadBytes",
     [](Bytes& image, const HelpFileHeader& h) {
       // Packed bytes as large as the buffer, and a text of single codes: the output catches
       // up with the packed bytes at once.
       const std::string text = std::string(h.textBufferSize - 4U, char(h.packTable[0])) + '\0';
       Bytes packed = PackTopic(text, h.packTable);
       // The zeros pad packed to the full buffer size, so it starts at byte 0, where the first
       // character is written. The text with its mark is 3 bytes shorter than the buffer, so its
       // length is not what fails.
       packed.resize(h.textBufferSize, 0);
       Replace(image, h, packed);
     },
     1},
};

INSTANTIATE_TEST_SUITE_P(Cases, HelpMalformedTest, ::testing::ValuesIn(kMalformedCases),
                         [](const auto& param) { return std::string(param.param.name); });

// Every shorter copy of a file either still gives a topic's own text or fails it.
TEST(HelpMalformedFileTest, TruncatedFilesGiveTheTextOrNothing) {
  const HelpFileSource source = ThreeTopics();
  const Bytes image = BuildImage(source);
  // Starts at a full header, so the open works, and stops one byte short of the complete file.
  for (std::size_t size = kHelpHeaderSize; size < image.size(); ++size) {
    const OpenFile open(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)));
    ASSERT_EQ(open.result, 0);
    for (std::uint16_t t = 1; t <= 3; ++t) {
      const std::string shown = open.Load(t);
      EXPECT_TRUE(shown == "!" || shown == source.topics[t - 1U].text) << size << " " << t;
      const std::string name = ReadTopicName(*open.file, open.header, t);
      EXPECT_TRUE(name.empty() || name == source.topics[t - 1U].name) << size << " " << t;
    }
    EXPECT_EQ(open.Load(3), "!") << size;  // its packed bytes end the file
  }
}

// Random damage anywhere: reading never leaves the buffers, and what loads ends in the buffer.
TEST(HelpMalformedFileTest, DamagedFilesStayInsideTheirBuffers) {
  const Bytes image = BuildImage(ThreeTopics());
  std::mt19937 random(99);
  for (int round = 0; round < 400; ++round) {
    Bytes damaged = image;
    const int flips = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < flips; ++i)
      damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
    const OpenFile open(damaged);
    if (open.result != 0) continue;
    // Goes from 0 to 4 to take in a number on both sides of the original 1 to 3. Load does the
    // checking itself, so its text is not used.
    for (std::uint16_t t = 0; t <= 4; ++t) {
      open.Load(t);
      ReadTopicName(*open.file, open.header, t);
    }
    std::vector<std::uint8_t> names;
    std::vector<std::uint16_t> order;
    if (ReadTopicNames(*open.file, open.header, names)) {
      EXPECT_EQ(names.size(), std::size_t{open.header.topicCount} * open.header.nameSize);
    }
    if (ReadIndexOrder(*open.file, open.header, order)) {
      EXPECT_EQ(order.size(), open.header.topicCount);
    }
  }
}

}  // namespace
}  // namespace kor::test
