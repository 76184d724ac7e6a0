/*
 * Answers a help request by opening the help file in a window at a fixed place, showing one topic
 * and closing the file again. The colours are a table built at compile time.
 */
#include "app/tools_help.h"

#include "ui/help/help_viewer.h"

namespace kor {
namespace {

using enum Colour;

// The braces zero the whole table first, so a slot not set below holds 0. The emphasis colours
// take three consecutive slots.
constexpr HelpColours kToolsHelpColours = [] {
  HelpColours colours{};
  colours[kHelpFrameColour] = MakeAttr(White, Cyan);
  colours[kHelpTextColour] = MakeAttr(Black, Cyan);
  colours[kHelpTitleColour] = MakeAttr(White, Cyan);
  colours[kHelpCurrentRefColour] = MakeAttr(Yellow, Blue);
  colours[kHelpRefColour] = MakeAttr(Yellow, Cyan);
  colours[kHelpEmphasisColour] = MakeAttr(Yellow, Cyan);
  colours[kHelpEmphasisColour + 1] = MakeAttr(White, Cyan);
  colours[kHelpEmphasisColour + 2] = MakeAttr(LightBlue, Cyan);
  return colours;
}();

struct ToolsHelpModule {
  HelpHandle helpHandle;
} state;

}  // namespace

const char* const kToolsHelpDataDirectory = KORTOOLS_DATA_FROM_BIN;

// The file is opened for every request; a missing file or topic shows nothing.
void ShowToolsHelp(std::uint8_t /*componentCode*/, const void* /*item*/, std::uint16_t topic) {
  // Open, show and close share the one handle in state, so they must stay in this order.
  HelpOpen("toolshlp.hlp", kToolsHelpLeft, kToolsHelpTop, kToolsHelpBottom, kToolsHelpIndexColumns,
           kToolsHelpColours, state.helpHandle);
  HelpShowTopic(state.helpHandle, topic);
  HelpClose(state.helpHandle);
}

}  // namespace kor
