/*
 * Builds the application's menu for tests; a failed build leaves it null.
 */
#include "tests/unit/app/main_menu_fixture.h"

#include "app/main_menu.h"

namespace kor::test {

void MainMenuChoiceTest::BuildAppMenu(const std::bitset<256>& selectChars) {
  menu = BuildMainMenu();
  if (menu) menu->selectChars = selectChars;
}

}  // namespace kor::test
