#include "tests/support/run_log_reader.h"

#include <cstddef>

namespace kor::test {
namespace {

int HexDigit(char c) {
  return c <= '9' ? c - '0' : c - 'A' + 10;
}

char Unescaped(const std::string& field, std::size_t& i) {
  const char e = i < field.size() ? field[i] : '\\';
  if (e != 'x' || i + 2 >= field.size())
    return e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e;
  const char c = static_cast<char>(HexDigit(field[i + 1]) * 16 + HexDigit(field[i + 2]));
  i += 2;
  return c;
}

// From the opening quote to past the closing one.
std::string Quoted(const std::string& field, std::size_t& i) {
  std::string word;
  for (++i; i < field.size() && field[i] != '"'; ++i) {
    if (field[i] != '\\') {
      word += field[i];
    } else {
      ++i;
      word += Unescaped(field, i);
    }
  }
  ++i;
  return word;
}

}  // namespace

std::vector<std::string> LogFields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

std::vector<std::string> LogWords(const std::string& field) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i <= field.size()) {
    if (i < field.size() && field[i] == '"') {
      words.push_back(Quoted(field, i));
    } else {
      std::string word;
      for (; i < field.size() && field[i] != ' '; ++i) word += field[i];
      words.push_back(word);
    }
    ++i;  // the blank
  }
  return words;
}

}  // namespace kor::test
