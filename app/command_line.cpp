/*
 * Turns the program's arguments into an exit code, or into nothing when the full-screen run should
 * go ahead. AnswerCommandLine picks the text, and Answer writes it and turns the outcome of the
 * write into the code. No terminal is set up on the way, so the options also work with redirected
 * output.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "app/product.h"

namespace kor {
namespace {

// Wrapping one side in a string_view compares the characters; two bare pointers would compare
// addresses.
static_assert(std::string_view(KORTOOLS_PROJECT_VERSION) == kProductNumber,
              "the project's version in CMakeLists.txt and the product's number differ");

constexpr const char* kUsage = "usage: kortools [--help | --version]\n";

constexpr const char* kHelp =
    "Usage: kortools [--help | --version]\n"
    "The utilities menu of the Korvan bulletin-board system. Start it without arguments in\n"
    "the board's directory, in a terminal of at least 80 x 25 characters: it reads its\n"
    "settings from kortools.cfg there and runs the board's programs from there.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "The keys, files, environment and exit codes are in the manual page kortools(1).\n";

std::string VersionText() {
  return std::string("kortools ") + kProductNumber + "\n" + kProductTitle + ", " +
         kProductSubtitle + ", " + kProductDate + "\n" + kMakerCredit1 + "\n" + "Built with " +
         kCompilerName + "\n";
}

int Answer(const std::string& text, std::FILE* out, std::FILE* err) {
  // Cleared so that the message below cannot report an errno left over from an earlier call.
  errno = 0;
  // fputs may only fill the buffer, so a full disk can show up first in fflush; both must succeed.
  const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
  if (written) return 0;
  std::fprintf(err, "kortools: cannot write to standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return kExitUsage;
}

}  // namespace

std::optional<int> AnswerCommandLine(std::span<const char* const> args, std::FILE* out,
                                     std::FILE* err) {
  if (args.empty()) return std::nullopt;
  // The options do not combine: "--help --version" has two arguments and gets the usage line.
  if (args.size() == 1) {
    const std::string_view option = args[0];
    if (option == "--help") return Answer(kHelp, out, err);
    if (option == "--version") return Answer(VersionText(), out, err);
  }
  std::fputs(kUsage, err);
  return kExitUsage;
}

}  // namespace kor
