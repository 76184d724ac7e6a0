#include "app/node_prompt.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "ui/entry/line_editor.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

using enum Colour;

struct NodePromptModule {
  std::uint16_t nodeNumber = 0;
  FramedWindow* nodeWindow = nullptr;
} nodePromptModule;

// Held in 64 bits, so the range test in NodeFromTask can compute a value past the limit without
// overflowing.
constexpr std::int64_t kLongMax = 2147483647;

std::optional<int> DigitValue(char ch, int base) {
  int value = -1;
  if (ch >= '0' && ch <= '9') value = ch - '0';
  if (base == 16 && ch >= 'a' && ch <= 'f') value = ch - 'a' + 10;
  if (base == 16 && ch >= 'A' && ch <= 'F') value = ch - 'A' + 10;
  if (value < 0) return std::nullopt;
  return value;
}

}  // namespace

std::uint16_t& NodeNumber() {
  return nodePromptModule.nodeNumber;
}

void NodePromptUseWindow(FramedWindow* window) {
  nodePromptModule.nodeWindow = window;
}

bool AskNodeNumber() {
  const char* task = std::getenv("TASK");
  nodePromptModule.nodeNumber = NodeFromTask(task ? task : "");
  if (!WindowShow(nodePromptModule.nodeWindow)) return false;
  bool escaped = false;
  EditWordNumber("Enter node to configure : ", /*row=*/4, /*col=*/22, /*fieldLen=*/3,
                 MapAttr(MakeAttr(LightCyan, Black)), MapAttr(MakeAttr(LightGreen, Blue)),
                 /*low=*/1, /*high=*/256, escaped, nodePromptModule.nodeNumber);
  WindowHideTop();
  return !escaped;
}

std::uint16_t NodeFromTask(std::string_view task) {
  while (!task.empty() && task.back() == ' ') task.remove_suffix(1);
  std::size_t i = 0;
  while (i < task.size() && task[i] == ' ') ++i;
  bool negative = false;
  if (i < task.size() && (task[i] == '+' || task[i] == '-')) negative = task[i++] == '-';
  int base = 10;
  if (i < task.size() && task[i] == '$') {
    base = 16;
    ++i;
  }
  // Remembered to tell a sign or '$' with no digits after it from a real number.
  const std::size_t firstDigit = i;
  std::int64_t value = 0;
  for (; i < task.size(); ++i) {
    // Decimal stops above 2147483647, hexadecimal above 4294967295, the largest 32-bit value.
    const std::optional<int> digit = DigitValue(task[i], base);
    // A digit that would leave the 32-bit range stops the reading like any other character.
    if (!digit || value * base + *digit > kLongMax + (base == 16 ? kLongMax + 1 : 0)) break;
    value = value * base + *digit;
  }
  // "12x" stops at index 2 and gives 3; a lone "-" has no digit and gives 2.
  if (i < task.size() || i == firstDigit) return static_cast<std::uint16_t>(i + 1);
  // The detour through unsigned makes negative values wrap: "-1" becomes 65535, and "$1F" simply
  // 31.
  return static_cast<std::uint16_t>(static_cast<std::uint64_t>(negative ? -value : value) & 0xFFFF);
}

}  // namespace kor
