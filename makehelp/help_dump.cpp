#include "makehelp/help_dump.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "sys/dos_error.h"
#include "ui/help/help_token.h"
#include "ui/screen/cp437.h"

namespace kor {
namespace {

constexpr std::size_t kIndexPerLine = 16;

// The text up to its end mark, scanned as the viewer scans it; the load found the mark.
std::string TextBeforeEnd(const std::vector<std::uint8_t>& buffer) {
  std::size_t end = 0;
  for (HelpToken t = HelpTokenAt(buffer, 0); t.kind != HelpTokenKind::End;
       t = HelpTokenAt(buffer, end))
    end += t.length;
  return {buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(end)};
}

HelpReadFault ReadTopics(const HelpFile& handle, const HelpFileHeader& header, HelpFileSource& file,
                         std::string& error) {
  std::vector<std::uint8_t> names;
  if (!ReadTopicNames(handle, header, names)) {
    error = "the topic names cannot be read";
    return HelpReadFault::kDamaged;
  }
  std::vector<std::uint8_t> buffer(header.textBufferSize);
  for (std::uint16_t t = 1; t <= header.topicCount; ++t) {
    HelpTopicSource topic;
    topic.name = TopicNameInBlock(names, header.nameSize, t);
    TopicEntry entry;
    topic.missing = ReadTopicEntry(handle, header, t, entry) && entry.offset == kMissingTopicOffset;
    if (!topic.missing && !LoadTopicText(handle, header, t, buffer)) {
      error = "topic " + std::to_string(t) + " cannot be read or unpacked";
      return HelpReadFault::kDamaged;
    }
    if (!topic.missing) topic.text = TextBeforeEnd(buffer);
    file.topics.push_back(std::move(topic));
  }
  return HelpReadFault::kNone;
}

HelpReadFault ReadIndex(const HelpFile& handle, const HelpFileHeader& header, HelpFileSource& file,
                        std::string& error) {
  std::vector<std::uint16_t> order;
  if (header.indexCount > header.topicCount || !ReadIndexOrder(handle, header, order)) {
    error = "the index of " + std::to_string(header.indexCount) + " entries for " +
            std::to_string(header.topicCount) + " topics cannot be read";
    return HelpReadFault::kDamaged;
  }
  file.index.assign(order.begin(), order.begin() + header.indexCount);
  return HelpReadFault::kNone;
}

HelpReadFault OpenHelpFile(const std::string& path, std::unique_ptr<HelpFile>& handle,
                           HelpFileHeader& header, std::string& error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    error = std::strerror(errno);
    return HelpReadFault::kUnreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "is a directory, not a help file" : "is not a regular file";
    return HelpReadFault::kUnreadable;
  }
  if (HelpFileOpen(path, handle) != 0) {
    error = std::strerror(errno);
    return HelpReadFault::kUnreadable;
  }
  const int result = HelpReadHeader(*handle, header);
  if (result == kDiskReadError || result == kHelpBadIdentification) {
    error = "not a help file: it lacks the header of one";
    return HelpReadFault::kDamaged;
  }
  if (result != 0) {
    error = "cannot be read (error " + std::to_string(result) + ")";
    return HelpReadFault::kUnreadable;
  }
  return HelpReadFault::kNone;
}

// The marks of a text as the source writes them; a cross-reference's words may run over lines.
bool PutText(const std::string& text, std::string& out, std::string& error) {
  bool lineStart = true;
  // A source line that ends a page makes no line break, so one behind it is an empty line.
  bool endsPage = false;
  for (std::size_t p = 0; p < text.size(); ++p) {
    const HelpToken token = HelpTokenAt(text, p);
    const std::uint8_t b = token.byte;
    if (token.kind == HelpTokenKind::Target) {
      if (text.size() <= p + token.length ||
          HelpTokenAt(text, p + token.length).kind != HelpTokenKind::CrossRef) {
        error = "a cross-reference without its opening mark";
        return false;
      }
      out += "{ref " + std::to_string(token.topic) + "}";
      p += token.length;
    } else if (token.kind == HelpTokenKind::Emphasis) {
      out += "{" + std::to_string(b) + "}";
    } else if (b == kHelpCrossRefMark) {
      out += "{/ref}";  // a stray one too: compiling names its line
    } else if (b == kHelpPageBreak) {
      out += "{page}";
      endsPage = true;
    } else if (b == kHelpLineBreak) {
      out += endsPage ? "\n\n" : "\n";
      endsPage = false;
    } else if (b == '{') {
      out += "{{";
      endsPage = false;
    } else {
      if (b == '@' && lineStart) out += '@';
      AppendUtf8(out, Cp437ToUnicode(b));
      endsPage = false;
    }
    lineStart = b == kHelpLineBreak;
  }
  if (!lineStart) out += '\n';
  return true;
}

void PutIndex(const std::vector<std::uint16_t>& index, std::string& out) {
  for (std::size_t i = 0; i < index.size(); ++i) {
    out += i % kIndexPerLine == 0 ? (i == 0 ? "@index " : "\n@index ") : " ";
    out += std::to_string(index[i]);
  }
  if (!index.empty()) out += '\n';
}

}  // namespace

HelpReadFault ReadHelpFile(const std::string& path, HelpFileSource& file, std::string& error) {
  std::unique_ptr<HelpFile> handle;
  HelpFileHeader header;
  HelpFileSource read;
  HelpReadFault fault = OpenHelpFile(path, handle, header, error);
  if (fault == HelpReadFault::kNone) fault = ReadTopics(*handle, header, read, error);
  if (fault == HelpReadFault::kNone) fault = ReadIndex(*handle, header, read, error);
  if (fault != HelpReadFault::kNone) return fault;
  read.windowWidth = header.windowWidth;
  file = std::move(read);
  return HelpReadFault::kNone;
}

bool WriteHelpSource(const HelpFileSource& file, std::string& source, std::string& error) {
  std::string out = "# Help source written back from a help file by kortools-makehelp --dump.\n";
  out += "@width " + std::to_string(file.windowWidth) + "\n";
  for (std::size_t i = 0; i < file.topics.size(); ++i) {
    const HelpTopicSource& topic = file.topics[i];
    if (topic.missing) continue;
    out += "@topic " + std::to_string(i + 1) + " " + Cp437ToUtf8(topic.name) + "\n";
    if (!PutText(topic.text, out, error)) {
      error = "topic " + std::to_string(i + 1) + ": " + std::move(error);
      return false;
    }
  }
  PutIndex(file.index, out);
  source = std::move(out);
  return true;
}

}  // namespace kor
