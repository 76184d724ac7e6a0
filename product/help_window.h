// Where the program's help window opens: the program opens it there, and the help compiler
// checks that a help file's pages fit it.
#pragma once

namespace kor {

// Its width is the help file's, so the file decides how far right it reaches; the help compiler
// refuses a width that would not fit the screen.
inline constexpr int kToolsHelpLeft = 10;
inline constexpr int kToolsHelpTop = 7;
inline constexpr int kToolsHelpBottom = 21;
inline constexpr int kToolsHelpIndexColumns = 1;

}  // namespace kor
