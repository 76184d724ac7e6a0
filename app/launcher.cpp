#include "app/launcher.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/main_menu.h"
#include "app/node_prompt.h"
#include "app/screen_saver.h"
#include "app/settings.h"
#include "sys/program_runner.h"
#include "ui/screen/cp437.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

constexpr Rect kWholeScreen{1, 1, kScreenCols, kScreenRows};

struct LauncherModule {
  std::unique_ptr<FramedWindow> errorWindow;
} state;

struct UtilityLine {
  std::uint32_t itemKey;
  const char* command;
  int switchSlot;  // -1: none
};

// clang-format off
constexpr UtilityLine kUtilityLines[] = {
    {13, "KORMAIL.EXE -scan ",  0},
    {14, "KORMAIL.EXE -toss ",  1},
    {15, "KORNET.EXE -export ", 2},
    {16, "KORNET.EXE -import ", 3},
    {17, "KORFILE.EXE ",        4},
    {18, "BASEPAK.EXE ",        5},
    {19, "ROSTPACK.EXE ",       6},
    {21, "KORED.EXE",          -1},
    {22, "PHRASELY.EXE",       -1},
    {23, "KORMENU.EXE",        -1},
    {24, "NODIFY.EXE -n",      -1},
    {25, "DIRAX.EXE",          -1},
    {29, "KORLINK.EXE",        -1},
    {30, "KOR.EXE -L",         -1},
};
// clang-format on

std::string_view StatusText(std::int16_t status) {
  switch (status) {
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 5:
      return "Access denied";
    case 6:
      return "Invalid handle";
    case 8:
      return "Not enough memory";
    case 10:
      return "Invalid environment";
    case 11:
      return "Invalid format";
    case 18:
      return "No more files";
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
  return LocaleIsUtf8() ? Cp437ToUtf8(argument, Cp437Low::Controls) : std::string(argument);
}

std::int16_t RunWithTheTerminalLent(std::string_view commandLine, bool viaShell) {
  std::int16_t status = 0;
  ScreenLendTerminal([&] { status = RunProgram(commandLine, viaShell, ArgumentForChild); });
  return status;
}

}  // namespace

std::string UtilityCommandLine(std::uint32_t itemKey) {
  for (const UtilityLine& line : kUtilityLines) {
    if (line.itemKey != itemKey) continue;
    std::string command = line.command;
    if (line.switchSlot >= 0) {
      command += CountedText(settings.utilitySwitches[static_cast<std::size_t>(line.switchSlot)]);
    }
    if (itemKey == kItemNodify) command += std::to_string(NodeNumber());
    return command;
  }
  return {};
}

bool RunsAProgram(std::uint32_t itemKey) {
  return itemKey == kItemShell || !UtilityCommandLine(itemKey).empty();
}

void LaunchUtility(std::uint32_t itemKey) {
  const auto saved = ScreenSaveRect(kWholeScreen);
  TextAttrSet(0x07);
  TextWindowClear();
  std::int16_t status = 0;
  if (itemKey == kItemShell) {
    ConsoleLineBreak();
    ConsoleWrite("KorUtils DOS shell. Type EXIT to return to KorUtils...");
    ConsoleLineBreak();
    status = RunWithTheTerminalLent("", true);
  } else {
    status = RunWithTheTerminalLent(UtilityCommandLine(itemKey), false);
  }
  if (saved) ScreenRestoreRect(kWholeScreen, *saved);
  if (status == 0) return;
  ShowLaunchError(status);
  SaverReadKey();
  CloseLaunchError();
}

void ShowLaunchError(std::int16_t status) {
  if (!WindowMake(state.errorWindow, 10, 10, 70, 14, true, true, false, 0x70, 0x7F, 0x7C,
                  " Error ")) {
    return;
  }
  WindowShow(state.errorWindow.get());
  CursorSetShape(CursorShape::Hidden);
  WriteCentred(1, "Error encountered during call to external program", MapAttr(0x70));
  const char* label = status < 0 ? "EXECDOS error code is : " : "DOS error code is : ";
  // Appended, not "..." + text: GCC 12 at -O3 warns (-Wrestrict) on that prepend.
  WriteCentred(2, std::string(label).append(std::to_string(status)), MapAttr(0x70));
  WriteCentred(3, std::string("\"").append(StatusText(status)).append("\""), MapAttr(0x79));
}

void CloseLaunchError() {
  WindowRemove(state.errorWindow);
}

}  // namespace kor
