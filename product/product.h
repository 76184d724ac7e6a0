// The program's name, version and credits, as the title screen and the about box show them.
#pragma once

#include <string>
#include <string_view>

namespace kor {

// Every text that shows the version is built from this one literal; the build checks that it is
// the project's version.
#define KORTOOLS_VERSION_NUMBER "1.00"

constexpr const char* kProductName = "KorTools";
constexpr const char* kVersionNumber = KORTOOLS_VERSION_NUMBER;      // "1.00"
constexpr const char* kVersionLabel = " v" KORTOOLS_VERSION_NUMBER;  // " v1.00"
constexpr const char* kNameWithVersion = "KorTools v" KORTOOLS_VERSION_NUMBER;
constexpr const char* kMenuBarHeader = " KorTools v" KORTOOLS_VERSION_NUMBER " ";
constexpr const char* kFarewellLine =
    "\xFE Normal termination - thanks for using KorTools v" KORTOOLS_VERSION_NUMBER;
constexpr const char* kProductSubtitle = "Korvan v1.10g1 Utilities Menu";
constexpr const char* kProductDate = "9 September 1994";
constexpr const char* kMakerCredit1 = "Linux edition by the KorTools developers";
constexpr const char* kMakerCredit2 = "Free to use on every Korvan board";
constexpr const char* kFamilyCredit = "Korvan BBS belongs to the Korvan authors";

// The tool chain that built this program, as the about box names it.
#if defined(__clang__)
constexpr const char* kCompilerName = "Clang " __clang_version__;
#elif defined(__GNUC__)
constexpr const char* kCompilerName = "GNU C++ " __VERSION__;
#else
constexpr const char* kCompilerName = "C++20";
#endif

// What --version prints, the same for every program of the package.
inline std::string VersionText(std::string_view program) {
  return std::string(program) + " " + kVersionNumber + "\n" + kNameWithVersion + ", " +
         kProductSubtitle + ", " + kProductDate + "\n" + kMakerCredit1 + "\n" + "Built with " +
         kCompilerName + "\n";
}

}  // namespace kor
