#include "app/command_line.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "product/product.h"

namespace kor {
namespace {

static_assert(std::string_view(KORTOOLS_PROJECT_VERSION) == kVersionNumber,
              "the project's version in CMakeLists.txt and the product's number differ");

constexpr std::string_view kUsage =
    "Usage: kortools [--pause=WHEN] [--log=FILE] [--mouse] [--direct-terminal]\n"
    "       kortools --help | --version\n";

constexpr std::string_view kTryHelp = "Try 'kortools --help' for more information.\n";

constexpr std::string_view kEnvironmentName = "KORTOOLS_OPTIONS";

constexpr std::string_view kAbout =
    "The utilities menu of the Korvan bulletin-board system. Start it in the board's\n"
    "directory, in a terminal of at least 80 x 25 characters: it reads its settings from\n"
    "kortools.cfg there and runs the board's programs from there.\n"
    "\n"
    "  --pause=WHEN       after a utility, keep its output up with a line saying how it\n"
    "                     ended, until a key: never (the default), failure (after a\n"
    "                     non-zero exit code or a signal) or always; the shell never pauses\n"
    "  --log=FILE         append a line for every utility and shell run to FILE: the time,\n"
    "                     the node, the command line, how it ended and how long it took\n"
    "  --mouse            click and scroll with the mouse as well, where the terminal\n"
    "                     reports it (xterm, tmux and the like; not the Linux console\n"
    "                     or a vt100, where it does nothing); Shift and drag still\n"
    "                     selects text\n"
    "  --direct-terminal  lend the terminal itself to the utilities and the shell\n"
    "  -h, --help         show this text and exit\n"
    "  -V, --version      show the version and exit\n"
    "\n"
    "KORTOOLS_OPTIONS in the environment may hold the first four, separated by blanks;\n"
    "the command line is read after it and wins. The keys, files, environment and exit\n"
    "codes are in the manual page kortools(1).\n";

// What a word that is not taken makes the program say: a line naming the fault (none for a
// stray argument on the command line) and what follows it.
struct Fault {
  std::string reason;
  std::string_view tail;
};

std::optional<PauseAfterRun> PauseFrom(std::string_view value) {
  if (value == "never") return PauseAfterRun::kNever;
  if (value == "failure") return PauseAfterRun::kFailure;
  if (value == "always") return PauseAfterRun::kAlways;
  return std::nullopt;
}

bool IsAnswer(std::string_view word) {
  return word == "--help" || word == "-h" || word == "--version" || word == "-V";
}

// Empty when the word is taken into options.
std::optional<Fault> TakeOption(std::string_view word, Options& options) {
  if (!word.starts_with('-') || word == "-" || IsAnswer(word)) return Fault{"", kUsage};
  const std::size_t equals = word.find('=');
  const std::string name(word.substr(0, equals));
  const bool valued = equals != std::string_view::npos;
  const std::string_view value = valued ? word.substr(equals + 1) : std::string_view();
  if (name == "--pause") {
    const std::optional<PauseAfterRun> pause = PauseFrom(value);
    if (!pause) return Fault{"--pause takes never, failure or always", kUsage};
    options.pause = *pause;
  } else if (name == "--log") {
    if (value.empty()) return Fault{"--log takes the name of a file", kUsage};
    options.logPath = value;
  } else if (name == "--mouse" || name == "--direct-terminal") {
    if (valued) return Fault{name + " takes no value", kUsage};
    (name == "--mouse" ? options.mouse : options.directTerminal) = true;
  } else {
    return Fault{"unknown option '" + std::string(word) + "'", kTryHelp};
  }
  return std::nullopt;
}

std::vector<std::string> Words(const char* text) {
  std::vector<std::string> words;
  std::string word;
  for (const char* c = text; c && *c; ++c) {
    if (*c != ' ' && *c != '\t' && *c != '\n') {
      word.push_back(*c);
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// A fault in KORTOOLS_OPTIONS says where it lies, since the command line may be blameless.
int Complain(const Fault& fault, std::string_view where, std::FILE* err) {
  std::string text;
  if (!fault.reason.empty()) {
    text = "kortools: ";
    if (!where.empty()) text.append(where).append(": ");
    text.append(fault.reason).append("\n");
  }
  text.append(fault.tail);
  std::fputs(text.c_str(), err);
  return kExitUsage;
}

int Answer(std::string_view text, std::FILE* out, std::FILE* err) {
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0;
  if (written) return 0;
  std::fprintf(err, "kortools: cannot write to standard output: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return kExitUsage;
}

std::optional<int> AnswerAlone(std::string_view word, std::FILE* out, std::FILE* err) {
  if (word == "--help" || word == "-h")
    return Answer(std::string(kUsage) + std::string(kAbout), out, err);
  if (word == "--version" || word == "-V") return Answer(VersionText("kortools"), out, err);
  return std::nullopt;
}

}  // namespace

CommandLine ReadCommandLine(const char* environment, std::span<const char* const> args,
                            std::FILE* out, std::FILE* err) {
  CommandLine line;
  if (args.size() == 1) {
    line.exitCode = AnswerAlone(args[0], out, err);
    if (line.exitCode) return line;
  }
  for (const std::string& word : Words(environment)) {
    if (const std::optional<Fault> fault = TakeOption(word, line.options)) {
      Fault named = *fault;
      if (named.reason.empty()) named.reason = "'" + word + "' is not an option it takes";
      line.exitCode = Complain(named, kEnvironmentName, err);
      return line;
    }
  }
  for (const char* word : args) {
    if (const std::optional<Fault> fault = TakeOption(word, line.options)) {
      line.exitCode = Complain(*fault, "", err);
      return line;
    }
  }
  return line;
}

}  // namespace kor
