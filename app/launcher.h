// Runs the board's utilities and the command shell for the main menu's items, with the
// screen handed to the child, explains a failed start in the error window and writes each
// run to the log.
#pragma once

#include <cstdint>
#include <string>

namespace kor {

// The command line of a utility's item key (13 to 25, 29, 30), with its switches.
std::string UtilityCommandLine(std::uint32_t itemKey);

// The items that run a program: the utilities and the shell.
bool RunsAProgram(std::uint32_t itemKey);

// Item key 28 is the shell; the others run their utility.
void LaunchUtility(std::uint32_t itemKey);

void ShowLaunchError(std::int16_t status);
void CloseLaunchError();

}  // namespace kor
