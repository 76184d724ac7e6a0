// Writing help files: packing topic texts with the four-bit code and building a whole file
// image that the reader (help_file.h) accepts. The program itself only reads help files; this
// serves the help compiler and the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/help/help_file.h"

namespace kor {

struct HelpTopicSource {
  std::string name;
  std::string text;      // with its marks, without the end mark
  bool missing = false;  // a number without a topic: its directory offset is all FF
};

struct HelpFileSource {
  std::vector<HelpTopicSource> topics;     // topic t is topics[t - 1]
  std::vector<std::uint16_t> index;        // the topics of the topic index, in display order
  std::optional<std::uint8_t> nameSize;    // none: the longest name plus its length byte
  std::uint8_t windowWidth = 60;           // the width the texts are formatted for
  std::optional<HelpPackTable> packTable;  // none: the fifteen most frequent bytes
};

// A cross-reference as it stands in a text: target mark, topic number, and the words the
// operator sees between two cross-reference marks.
std::string HelpCrossRef(std::uint16_t topic, std::string_view words);

// The fifteen bytes that occur most often in the texts (ties to the lower byte), code 0 first.
HelpPackTable ChoosePackTable(std::span<const std::string> texts);

// Packs exactly the bytes given (add the end mark yourself): a table byte is one code, any
// other a literal of three; an odd last code is followed by code 0.
std::vector<std::uint8_t> PackTopic(std::string_view text, const HelpPackTable& packTable);

// The smallest textBufferSize that unpacks PackTopic(text) in place: every character decoded,
// the filler's behind the end mark included, lands in front of the packed bytes not yet used.
std::size_t UnpackBufferSize(std::string_view text, const HelpPackTable& packTable);

// The 28 header bytes, field by field.
std::vector<std::uint8_t> EncodeHelpHeader(const HelpFileHeader& header);

// The image of a help file holding the source's topics, with textBufferSize the largest
// buffer any topic needs. False, with image untouched, when something does not fit the
// format: a name longer than nameSize - 1, more index entries than topics, a topic needing a
// buffer above 65535 bytes, a name or order area above 65535 bytes, or more than 65535 topics.
bool BuildHelpFile(const HelpFileSource& source, std::vector<std::uint8_t>& image);

}  // namespace kor
