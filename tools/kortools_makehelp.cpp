// Compiles a help source text into the help file the program reads (toolshlp.hlp).
//
//   kortools-makehelp SOURCE OUTPUT
//
// The source is UTF-8 text; characters are stored as code page 437.
//   @width N          the help window's width, frame included (default 60)
//   @topic N Name     starts topic N with its name; the lines up to the next @topic are its text
//   @index N N ...    the topics of the topic index, in order
//   # ...             a comment line (outside a topic's text only)
// Inside a text: {1} {2} {3} switch an emphasis, {ref N}words{/ref} is a cross-reference to
// topic N (0: the topic index), {page} breaks the page, {{ is a brace.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ui/help/help_pack.h"
#include "ui/screen/cp437.h"

namespace {

using kor::HelpFileSource;

struct Compiler {
  HelpFileSource source;
  std::map<int, kor::HelpTopicSource> topics;
  int topic = 0;
  int line = 0;
  std::string error;

  bool Fail(const std::string& message) {
    error = "line " + std::to_string(line) + ": " + message;
    return false;
  }
};

// One UTF-8 character at i as CP437, i moved past it.
bool TakeCharacter(const std::string& text, std::size_t& i, std::string& out) {
  const auto lead = static_cast<unsigned char>(text[i]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (i + length > text.size()) return false;
  char32_t cp = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
  for (std::size_t k = 1; k < length; ++k) {
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
  }
  i += length;
  if (cp < 0x20) return false;
  const std::optional<std::uint8_t> code = kor::UnicodeToCp437(cp);
  if (!code) return false;
  out.push_back(static_cast<char>(*code));
  return true;
}

bool TakeMark(Compiler& c, const std::string& text, std::size_t& i, std::string& out) {
  const std::size_t end = text.find('}', i);
  if (end == std::string::npos) return c.Fail("a { without }");
  const std::string mark = text.substr(i + 1, end - i - 1);
  i = end + 1;
  if (mark == "1" || mark == "2" || mark == "3") {
    out.push_back(static_cast<char>(mark[0] - '0'));
  } else if (mark == "page") {
    out.push_back('\x0C');
  } else if (mark == "/ref") {
    out.push_back('\x05');
  } else if (mark.rfind("ref ", 0) == 0) {
    const int target = std::stoi(mark.substr(4));
    if (target < 0 || target > 65535) return c.Fail("a cross-reference out of range");
    out += {'\x04', static_cast<char>(target & 0xFF), static_cast<char>(target >> 8), '\x05'};
  } else {
    return c.Fail("unknown mark {" + mark + "}");
  }
  return true;
}

bool AddTextLine(Compiler& c, const std::string& line) {
  std::string& text = c.topics[c.topic].text;
  for (std::size_t i = 0; i < line.size();) {
    if (line.compare(i, 2, "{{") == 0) {
      text.push_back('{');
      i += 2;
    } else if (line[i] == '{') {
      if (!TakeMark(c, line, i, text)) return false;
    } else if (!TakeCharacter(line, i, text)) {
      return c.Fail("a character that code page 437 lacks");
    }
  }
  text.push_back('\r');
  return true;
}

bool Directive(Compiler& c, const std::string& line) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  if (word == "@width") {
    int width = 0;
    if (!(words >> width) || width < 10 || width > 80) return c.Fail("@width takes 10 to 80");
    c.source.windowWidth = static_cast<std::uint8_t>(width);
  } else if (word == "@topic") {
    if (!(words >> c.topic) || c.topic < 1 || c.topic > 65535) return c.Fail("@topic N Name");
    std::string name;
    std::getline(words >> std::ws, name);
    std::string cp437;
    for (std::size_t i = 0; i < name.size();) {
      if (!TakeCharacter(name, i, cp437)) return c.Fail("a character that code page 437 lacks");
    }
    c.topics[c.topic].name = cp437;
  } else if (word == "@index") {
    for (int topic = 0; words >> topic;)
      c.source.index.push_back(static_cast<std::uint16_t>(topic));
  } else {
    return c.Fail("unknown directive " + word);
  }
  return true;
}

bool Compile(Compiler& c, std::istream& in) {
  for (std::string line; std::getline(in, line);) {
    ++c.line;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind('@', 0) == 0) {
      if (!Directive(c, line)) return false;
    } else if (c.topic == 0) {
      if (!line.empty() && line[0] != '#') return c.Fail("text before the first @topic");
    } else if (!AddTextLine(c, line)) {
      return false;
    }
  }
  if (c.topics.empty()) return c.Fail("no topic");
  const int last = c.topics.rbegin()->first;
  for (int t = 1; t <= last; ++t) {
    const auto found = c.topics.find(t);
    kor::HelpTopicSource topic = found != c.topics.end() ? found->second : kor::HelpTopicSource{};
    topic.missing = found == c.topics.end();
    c.source.topics.push_back(topic);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kortools-makehelp SOURCE OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << argv[1] << ": cannot be read\n";
    return 1;
  }
  Compiler compiler;
  std::vector<std::uint8_t> image;
  if (!Compile(compiler, in) || !kor::BuildHelpFile(compiler.source, image)) {
    std::cerr << argv[1] << ": "
              << (compiler.error.empty() ? "does not fit the help file format" : compiler.error)
              << "\n";
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(image.data()),
            static_cast<std::streamsize>(image.size()));
  if (!out) {
    std::cerr << argv[2] << ": cannot be written\n";
    return 1;
  }
  return 0;
}
