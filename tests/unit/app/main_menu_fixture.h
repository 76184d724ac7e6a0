// The menu tests' fixture with the application's own menu: the bar with its three pull-downs.
#pragma once

#include <bitset>

#include "tests/unit/menu/menu_fixture.h"

namespace kor::test {

class MainMenuChoiceTest : public MenuTest {
 protected:
  void BuildAppMenu(const std::bitset<256>& selectChars = {});
};

}  // namespace kor::test
