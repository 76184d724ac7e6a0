#include "app/tools_help.h"

#include "ui/help/help_viewer.h"

namespace kor {
namespace {

using enum Colour;

constexpr HelpColours kToolsHelpColours = {
    .frame = MakeAttr(White, Cyan),
    .text = MakeAttr(Black, Cyan),
    .title = MakeAttr(White, Cyan),
    .currentRef = MakeAttr(Yellow, Blue),
    .ref = MakeAttr(Yellow, Cyan),
    .emphasis = {MakeAttr(Yellow, Cyan), MakeAttr(White, Cyan), MakeAttr(LightBlue, Cyan)},
};

struct ToolsHelpModule {
  HelpHandle helpHandle;
} toolsHelpModule;

}  // namespace

const char* const kToolsHelpDataDirectory = KORTOOLS_DATA_FROM_BIN;

// The file is opened for every request; a missing file or topic shows nothing.
void ShowToolsHelp(std::uint8_t /*componentCode*/, const void* /*item*/, std::uint16_t topic) {
  HelpOpen("toolshlp.hlp", kToolsHelpLeft, kToolsHelpTop, kToolsHelpBottom, kToolsHelpIndexColumns,
           kToolsHelpColours, toolsHelpModule.helpHandle);
  HelpShowTopic(toolsHelpModule.helpHandle, topic);
  HelpClose(toolsHelpModule.helpHandle);
}

}  // namespace kor
