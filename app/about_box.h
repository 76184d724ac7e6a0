// The about box of the main menu: the program's name, version and build date.
#pragma once

#include <string_view>

namespace kor {

// Opens the box and returns with it on the screen.
void ShowAbout(std::string_view name, std::string_view version, std::string_view date);
void CloseAbout();

}  // namespace kor
