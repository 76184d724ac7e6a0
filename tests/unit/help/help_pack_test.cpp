/*
 * Checks the packer, which turns help texts into 4-bit codes, and the builder of whole help
 * images. Fixed byte strings settle the order of the codes; random texts then make the round trip
 * through PackTopic, UnpackTopic and ShownText. Sources outside the format must be refused with
 * the caller's image unchanged.
 */
#include "ui/help/help_pack.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/unit/help/help_test_file.h"

namespace kor::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(HelpPackTest, PacksTheExampleIntoFourBytes) {
  // The low half of a byte comes first: t and e are codes 2 and 1, giving 0x12. The carriage
  // return is not in the table, so it becomes code 15 and its own two halves, D then 0; the zero
  // byte becomes 15, 0, 0.
  const Bytes packed = PackTopic(std::string("te\r\0", 4), kExampleTable);
  EXPECT_EQ(packed, (Bytes{0x12, 0xDF, 0xF0, 0x00}));
}

TEST(HelpPackTest, AnOddCodeCountEndsWithCodeZero) {
  EXPECT_EQ(PackTopic(std::string("t\0", 2), kExampleTable), (Bytes{0xF2, 0x00}));
  // Codes 1, 2, 1 fill one and a half bytes; the spare high half of the last byte is 0.
  EXPECT_EQ(PackTopic("ete", kExampleTable), (Bytes{0x21, 0x01}));
}

TEST(HelpPackTest, ChoosesTheMostFrequentBytes) {
  const std::vector<std::string> texts = {"zzzz yyy", "xx w"};
  const HelpPackTable table = ChoosePackTable(texts);
  EXPECT_EQ(table[0], 'z');
  EXPECT_EQ(table[1], 'y');
  // The blank and x both occur twice, so the lower byte, 0x20, comes first.
  EXPECT_EQ(table[2], ' ');
  EXPECT_EQ(table[3], 'x');
  EXPECT_EQ(table[4], 'w');
  EXPECT_EQ(table[5], 0);  // ties go to the lower byte
  EXPECT_EQ(table[6], 1);
}

// Texts of every mix of table bytes and literals unpack in the buffer the packer asks for,
// and a buffer one byte smaller never yields a wrong text.
TEST(HelpPackTest, EveryTextUnpacksInTheBufferThePackerSizes) {
  std::mt19937 random(1234);
  for (int round = 0; round < 500; ++round) {
    std::string text;
    const auto length = random() % 60;
    const auto literalShare = random() % 5;
    for (std::size_t i = 0; i < length; ++i) {
      const bool literal = random() % 4 < literalShare;
      text += static_cast<char>(literal ? 0x80 + random() % 0x80 : kExampleTable[random() % 15]);
    }
    text += '\0';
    const Bytes packed = PackTopic(text, kExampleTable);
    const std::size_t size = UnpackBufferSize(text, kExampleTable);
    ASSERT_GE(size, packed.size());
    for (const std::size_t bufferSize : {size, size - 1}) {
      if (bufferSize < packed.size()) continue;
      Bytes buffer(bufferSize, 0);
      // The packed bytes go to the end because the text is unpacked from the front of the same
      // buffer and must not overtake them.
      std::copy(packed.begin(), packed.end(),
                buffer.end() - static_cast<std::ptrdiff_t>(packed.size()));
      const bool unpacked = UnpackTopic(kExampleTable, buffer, packed.size());
      EXPECT_TRUE(unpacked || bufferSize < size) << round;
      EXPECT_TRUE(!unpacked || ShownText(buffer) + '\0' == text) << round;
    }
  }
}

TEST(HelpPackTest, RefusesWhatDoesNotFitTheFormat) {
  HelpFileSource longName;
  longName.topics = {{"Twelve chars", "text"}};
  longName.nameSize = 12;
  HelpFileSource longIndex;
  longIndex.topics = {{"A", "text"}};
  longIndex.index = {1, 1};
  HelpFileSource hugeText;
  hugeText.topics = {{"A", std::string(70000, 'x')}};
  HelpFileSource wideNames;
  wideNames.topics.resize(300);
  wideNames.nameSize = 255;
  for (const HelpFileSource* source : {&longName, &longIndex, &hugeText, &wideNames}) {
    Bytes image = {1, 2, 3};
    EXPECT_FALSE(BuildHelpFile(*source, image));
    EXPECT_EQ(image, (Bytes{1, 2, 3}));
  }
  // A name of 12 characters needs a name size of 13, one byte more than its length.
  longName.nameSize = 13;
  Bytes image;
  EXPECT_TRUE(BuildHelpFile(longName, image));
}

TEST(HelpPackTest, MakesACrossReference) {
  EXPECT_EQ(HelpCrossRef(0x0102, "see"), std::string("\x04\x02\x01\x05see\x05"));
}

}  // namespace
}  // namespace kor::test
