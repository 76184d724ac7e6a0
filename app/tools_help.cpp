#include "app/tools_help.h"

#include "ui/help/help_viewer.h"

namespace kor {
namespace {

// Frame, text and title white or black on cyan; the current cross-reference yellow on blue,
// the others yellow on cyan; the emphases yellow, white and light blue on cyan.
constexpr HelpColours kToolsHelpColours = {0x3F, 0x30, 0x3F, 0x1E, 0x3E, 0x3E, 0x3F, 0x39};

struct ToolsHelpModule {
  HelpHandle helpHandle;
} state;

}  // namespace

// The file is opened for every request; a missing file or topic shows nothing.
void ShowToolsHelp(std::uint8_t /*componentCode*/, const void* /*item*/, std::uint16_t topic) {
  HelpOpen("toolshlp.hlp", 10, 7, 21, 1, kToolsHelpColours, state.helpHandle);
  HelpShowTopic(state.helpHandle, topic);
  HelpClose(state.helpHandle);
}

}  // namespace kor
