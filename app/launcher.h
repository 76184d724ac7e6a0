// Runs the board's utilities and the command shell for the main menu's items, with the
// screen handed to the child, explains a failed start in the error window and writes each
// run to the log.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sys/program_runner.h"

namespace kor {

// Runs a child as RunProgram does, on a terminal of the program's own, its screen starting
// cleared with startText on it, and calls after once it has ended, with its screen still up;
// nullopt where it cannot, and the real terminal is lent then.
using ChildHost = std::function<std::optional<RunResult>(
    std::string_view commandLine, bool viaShell, ArgumentEncoding encode,
    std::string_view startText, const AfterRun& after)>;
// Empty (the start value) lends the real terminal to every child.
void LauncherUseHost(ChildHost host);

// The command line of a utility's item key (13 to 25, 29, 30), with its switches.
std::string UtilityCommandLine(std::uint32_t itemKey);

// The items that run a program: the utilities and the shell.
bool RunsAProgram(std::uint32_t itemKey);

// Item key 28 is the shell; the others run their utility.
void LaunchUtility(std::uint32_t itemKey);

void ShowLaunchError(std::int16_t status);
void CloseLaunchError();

}  // namespace kor
