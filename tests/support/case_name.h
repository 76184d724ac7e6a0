// Parameterised cases are named after the name field of their table row.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace kor::test {

// Keeps the letters, digits and underscores of the name, all that a test name may hold.
struct CaseName {
  template <class Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    std::string name;
    for (const char c : std::string_view(info.param.name)) {
      if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') name += c;
    }
    return name;
  }
};

}  // namespace kor::test
