// The run log read back as a sysop's script would read it: fields at tabs, words at blanks,
// a quoted word with its escapes undone.
#pragma once

#include <string>
#include <vector>

namespace kor::test {

// The fields of a line without its line end.
std::vector<std::string> LogFields(const std::string& line);
// The words of the node or command field.
std::vector<std::string> LogWords(const std::string& field);

}  // namespace kor::test
