#include "app/launcher.h"

#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/item_keys.h"
#include "app/node_prompt.h"
#include "app/run_log.h"
#include "app/run_pause.h"
#include "app/screen_saver.h"
#include "app/settings.h"
#include "app/utilities.h"
#include "sys/dos_error.h"
#include "sys/program_runner.h"
#include "ui/host/console.h"
#include "ui/screen/cp437.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

using enum Colour;

constexpr Attr kWindowAttr = MakeAttr(Black, LightGray);

constexpr Rect kWholeScreen{1, 1, kScreenCols, kScreenRows};

constexpr std::string_view kShellBanner = "KorUtils DOS shell. Type EXIT to return to KorUtils...";

struct LauncherModule {
  std::unique_ptr<FramedWindow> errorWindow;
} launcherModule;

// Chosen once for the run, before the components start; not a component's state.
ChildHost childHost;

// The start failures the error window names; any other status points to the manual.
std::string_view StatusText(std::int16_t status) {
  // The positive numbers listed take their text from the DOS error table; the negative ones have
  // their texts here. A status outside the list, such as 1, gets the default.
  switch (status) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 8:
    case 10:
    case 11:
    case 18:
      return DosErrorText(status);
    case -2:
      return "DOS setblock error before EXEC call";
    case -3:
      return "DOS setblock error after EXEC call (critical error)";
    case -4:
      return "Insufficient memory to run DOS command";
    default:
      return "Refer DOS technical manual for description";
  }
}

// The switches are kept in code page 437, as the settings file holds them; a child on a UTF-8
// system reads its arguments as UTF-8.
std::string ArgumentForChild(std::string_view argument) {
  // One byte can become several: 0x82, an e with an acute accent, turns into the two bytes C3 A9.
  // In other locales the bytes pass unchanged.
  return LocaleIsUtf8() ? Cp437ToUtf8(argument, Cp437Low::Controls) : std::string(argument);
}

// The screen is cleared as the child gets it; the shell's banner is written on it first.
// after comes once the child has ended, with its output still up, whichever way it ran.
RunResult RunChild(std::string_view commandLine, bool viaShell, std::string_view banner,
                   const AfterRun& after) {
  if (!banner.empty()) {
    ConsoleLineBreak();
    ConsoleWrite(banner);
    ConsoleLineBreak();
  }
  if (childHost) {
    const std::string startText =
        banner.empty() ? std::string() : "\r\n" + std::string(banner) + "\r\n";
    if (auto result = childHost(commandLine, viaShell, ArgumentForChild, startText, after)) {
      return *std::move(result);
    }
  }
  RunResult result;
  ConsoleNotKept();
  ScreenLendTerminal([&] {
    result = RunProgram(commandLine, viaShell, ArgumentForChild);
    after(result, ScreenHoldLentTerminal);
  });
  return result;
}

}  // namespace

void LauncherUseHost(ChildHost host) {
  childHost = std::move(host);
}

// Joins program, fixed arguments, stored switches and, for one item, the node number. No blanks
// are put in between, so each part has to bring its own separators. A key without a utility gives
// an empty string.
std::string UtilityCommandLine(std::uint32_t itemKey) {
  const Utility* utility = FindUtility(itemKey);
  if (utility == nullptr) return {};
  std::string command = std::string(utility->program).append(utility->arguments);
  // A negative slot marks a utility without stored switches; testing it first also keeps the cast
  // below from making a huge index.
  if (utility->switchSlot >= 0) {
    command += CountedText(settings.utilitySwitches[static_cast<std::size_t>(utility->switchSlot)]);
  }
  // Reads the number that AskNodeNumber left behind, so the prompt has to come before the launch.
  // Node 7 puts a 7 at the very end of the line.
  if (itemKey == kItemNodify) command += std::to_string(NodeNumber());
  return command;
}

// DispatchItem asks this first, so that a key without a program never reaches LaunchUtility, which
// would otherwise try to run an empty command line.
bool RunsAProgram(std::uint32_t itemKey) {
  return itemKey == kItemShell || FindUtility(itemKey) != nullptr;
}

void LaunchUtility(std::uint32_t itemKey) {
  const auto saved = ScreenSaveRect(kWholeScreen);
  TextAttrSet(MakeAttr(LightGray, Black));
  TextWindowClear();
  const bool shell = itemKey == kItemShell;
  const std::time_t started = std::time(nullptr);
  const AfterRun after = [&](const RunResult& result, const HoldForKey& hold) {
    LogRun(started, LogNode(itemKey == kItemNodify, NodeNumber()), result);
    PauseAfterChild(result, shell, hold);
  };
  const RunResult result = shell ? RunChild("", true, kShellBanner, after)
                                 : RunChild(UtilityCommandLine(itemKey), false, {}, after);
  if (saved) ScreenRestoreRect(kWholeScreen, *saved);
  if (result.startStatus == 0) return;
  ShowLaunchError(result.startStatus);
  SaverReadKey();
  CloseLaunchError();
}

void ShowLaunchError(std::int16_t status) {
  if (!WindowMake(launcherModule.errorWindow, {.area = {10, 10, 70, 14},
                                               .framed = true,
                                               .clearOnShow = true,
                                               .keepContents = false,
                                               .windowAttr = kWindowAttr,
                                               .frameAttr = MakeAttr(White, LightGray),
                                               .headerAttr = MakeAttr(LightRed, LightGray),
                                               .header = " Error "})) {
    return;
  }
  WindowShow(launcherModule.errorWindow.get());
  CursorSetShape(CursorShape::Hidden);
  WriteCentred(1, "Error encountered during call to external program", MapAttr(kWindowAttr));
  const char* label = status < 0 ? "EXECDOS error code is : " : "DOS error code is : ";
  // Appended, not "..." + text: GCC 12 at -O3 warns (-Wrestrict) on that prepend.
  WriteCentred(2, std::string(label).append(std::to_string(status)), MapAttr(kWindowAttr));
  WriteCentred(3, std::string("\"").append(StatusText(status)).append("\""),
               MapAttr(MakeAttr(LightBlue, LightGray)));
}

void CloseLaunchError() {
  WindowRemove(launcherModule.errorWindow);
}

}  // namespace kor
