// The program's name, version and credits, as the title screen and the about box show them.
#pragma once

#include <string>
#include <string_view>

namespace kor {

constexpr const char* kProductName = "KorTools";
constexpr const char* kProductNumber = "1.00";  // the build's project version, too
constexpr const char* kProductVersion = " v1.00";
constexpr const char* kProductTitle = "KorTools v1.00";
constexpr const char* kProductSubtitle = "Korvan v1.10g1 Utilities Menu";
constexpr const char* kProductDate = "9 September 1994";
constexpr const char* kMakerCredit1 = "Linux edition by the KorTools developers";
constexpr const char* kMakerCredit2 = "Free to use on every Korvan board";
constexpr const char* kFamilyCredit = "Korvan BBS belongs to the Korvan authors";

static_assert(std::string_view(kProductVersion).substr(2) == kProductNumber &&
              std::string_view(kProductTitle).ends_with(kProductNumber));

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
  return std::string(program) + " " + kProductNumber + "\n" + kProductTitle + ", " +
         kProductSubtitle + ", " + kProductDate + "\n" + kMakerCredit1 + "\n" + "Built with " +
         kCompilerName + "\n";
}

}  // namespace kor
