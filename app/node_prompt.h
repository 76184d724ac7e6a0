// The node prompt of the "Nodify" item: which node of the board to configure, offering the
// one named by the environment variable TASK.
#pragma once

#include <cstdint>
#include <string_view>

namespace kor {

struct FramedWindow;

// The node last confirmed; 0 at start.
std::uint16_t& NodeNumber();

// The framed window the prompt stands in, made by the full-screen phase and not shown.
void NodePromptUseWindow(FramedWindow* window);

// Asks for the node, offering TASK's; true when the operator confirmed a number from 1 to
// 256, which is then in NodeNumber(); false when he escaped.
bool AskNodeNumber();

// TASK read as a number: blanks around it dropped, an optional sign, decimal digits or
// hexadecimal after '$', the low 16 bits taken. A text that is no such number in full gives
// the position (from 1) of the first character that stops the reading; an empty one 1.
std::uint16_t NodeFromTask(std::string_view task);

}  // namespace kor
