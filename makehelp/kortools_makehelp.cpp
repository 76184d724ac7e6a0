// kortools-makehelp: compiles a help source into the help file KorTools reads (toolshlp.hlp),
// and writes any help file back as source.
//
// USAGE
//   kortools-makehelp SOURCE OUTPUT       compile SOURCE into the help file OUTPUT
//   kortools-makehelp --dump FILE         write the help file FILE as source to standard output
//   kortools-makehelp --dump FILE OUTPUT  ... or into OUTPUT
//   kortools-makehelp --help (-h)         print the usage and exit
//   kortools-makehelp --version (-V)      print the version and exit
// OUTPUT is replaced whole: a failed run leaves an existing OUTPUT as it was. It must be a
// regular file or not exist yet, and not the file being read; a link is followed to its file.
// Compiling a dump gives a help file that shows the same topics, names, index and width.
//
// SOURCE FORMAT: UTF-8 text; lines end with LF or CR LF; a byte-order mark at the very start
// is skipped.
//   # text            a comment line, before the first @topic only (inside a topic, text)
//   @width N          the help window's width in columns, frame included: 5 to 71, as the
//                     window opens at column 10 (default 60); once, before the first @topic.
//                     A text line holds at most N - 4 characters.
//   @topic N Name     starts topic N (1 to 32767) with its name (at most 254 characters,
//                     blanks before it dropped); the lines up to the next @topic are its
//                     text, blank lines included
//   @index N N ...    topics of the topic index (F1 in the help), in order; may be repeated
//   @@text            a text line that starts with @
// Marks inside a text:
//   {1} {2} {3}       switch emphasis 1, 2 or 3 (in KorTools: yellow, white, light blue)
//   {ref N}words{/ref}  a cross-reference to topic N, 0 for the topic index (needs an
//                     @index); the words may run over lines but hold no other mark
//   {page}            a page break (a page also ends after 13 lines); a line ending with it
//                     makes no line of its own
//   {{                a brace ( } alone is an ordinary character)
// Characters are stored in code page 437: each must have a place in it, including the
// glyphs of codes 1 to 31 (such as the arrows) except those of the codes that serve as marks
// (1 to 5, 12 and 13). Tabs and other control characters are refused.
//
// CHECKS: errors, and no output is written:
//   text that is not UTF-8 or not in code page 437, a tab; an unknown directive or mark;
//   a cross-reference to a topic that does not exist, or to the index without an @index;
//   an index entry naming no topic, or more index entries than topics;
//   a {ref N} without its {/ref}, a {/ref} without its {ref N}, a mark inside a cross-reference;
//   a topic without a name, a topic number defined twice; a line longer than the width allows; a
//   width outside 5..71; a topic of more than 99 pages or 50 cross-references (the viewer would
//   lose them); names or a topic text too large for the help file.
// Warnings (the file is still written): a topic name longer than a text line (N - 4), which
// leaves the topic index no column, so that it does not open (the warning names the longest);
// a topic whose last page holds one line alone behind a full page.
//
// MESSAGES are written to standard error as FILE:LINE:COLUMN: message at a character,
// FILE:LINE: message for a whole line, FILE: message for the whole source (after the lines');
// a warning's message starts with "warning: ".
//
// EXIT STATUS
//   0  done (warnings may have been written)
//   1  errors in the source, or FILE is not a help file or is damaged; nothing was written
//   2  wrong arguments: a one-line usage on standard error, or an unknown option named with
//      a pointer to --help; or OUTPUT is the file being read
//   3  a file cannot be read or written
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "product/product.h"
#include "sys/dos_error.h"
#include "sys/file_system.h"
#include "makehelp/help_dump.h"
#include "makehelp/help_source.h"
#include "makehelp/source_file.h"

namespace {

using namespace kor;

constexpr int kExitOk = 0;
constexpr int kExitSourceErrors = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFiles = 3;

constexpr std::string_view kUsage =
    "Usage: kortools-makehelp SOURCE OUTPUT | --dump FILE [OUTPUT] | --help | --version\n";

constexpr std::string_view kTryHelp = "Try 'kortools-makehelp --help' for more information.\n";

constexpr std::string_view kHelp =
    "Compiles a help source into the help file KorTools reads (toolshlp.hlp).\n"
    "\n"
    "  kortools-makehelp SOURCE OUTPUT         compile SOURCE into the help file OUTPUT\n"
    "  kortools-makehelp --dump FILE [OUTPUT]  write the help file FILE back as source,\n"
    "                                          to standard output or into OUTPUT\n"
    "  kortools-makehelp -h, --help            print this\n"
    "  kortools-makehelp -V, --version         print the version\n"
    "\n"
    "Source lines: @width N, @topic N Name, @index N..., # comments before the first\n"
    "@topic, @@ for a text line starting with @; marks {1} {2} {3} {ref N}...{/ref}\n"
    "{page} and {{ for a brace. Messages read FILE:LINE:COLUMN: message.\n"
    "Exit status: 0 done, 1 errors in the source or a damaged help file,\n"
    "2 wrong arguments, 3 a file cannot be read or written.\n"
    "kortools-makehelp(1) describes the source format in full.\n";

int Report(const std::string& file, const std::string& message, int status) {
  std::cerr << file << ": " << message << "\n";
  return status;
}

void PrintMessages(const std::string& file, const std::vector<HelpMessage>& messages) {
  for (const HelpMessage& m : messages) {
    std::cerr << file;
    if (m.line > 0) std::cerr << ":" << m.line;
    if (m.column > 0) std::cerr << ":" << m.column;
    std::cerr << ": " << (m.warning ? "warning: " : "") << m.text << "\n";
  }
}

// Only a regular file (or a new one) is written, through a temporary file beside it, so a
// failed write leaves the old one whole.
int WriteOutput(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int status = ReplaceFile(path, bytes);
  if (status == 0) return kExitOk;
  return Report(path, "cannot be written: " + std::string(DosErrorText(status)), kExitFiles);
}

int CompileFile(const std::string& sourcePath, const std::string& outputPath) {
  std::string source, error;
  if (!ReadWholeFile(sourcePath, source, error)) return Report(sourcePath, error, kExitFiles);
  const CompiledHelpSource compiled = CompileHelpSource(source);
  PrintMessages(sourcePath, compiled.messages);
  if (compiled.HasErrors()) return kExitSourceErrors;
  std::vector<std::uint8_t> image;
  if (!BuildHelpFile(compiled.file, image))
    return Report(sourcePath, "the help does not fit a help file", kExitSourceErrors);
  return WriteOutput(outputPath, image);
}

int DumpFile(const std::string& helpPath, const std::string* outputPath) {
  HelpFileSource file;
  std::string source, error;
  switch (ReadHelpFile(helpPath, file, error)) {
    case HelpReadFault::kNone:
      break;
    case HelpReadFault::kUnreadable:
      return Report(helpPath, error, kExitFiles);
    case HelpReadFault::kDamaged:
      return Report(helpPath, error, kExitSourceErrors);
  }
  if (!WriteHelpSource(file, source, error)) return Report(helpPath, error, kExitSourceErrors);
  if (!outputPath) {
    std::cout << source << std::flush;
    return std::cout ? kExitOk : Report("standard output", "cannot be written", kExitFiles);
  }
  return WriteOutput(*outputPath,
                     {reinterpret_cast<const std::uint8_t*>(source.data()), source.size()});
}

bool IsOption(const std::string& argument) {
  return argument.starts_with('-');
}

bool IsKnownOption(const std::string& argument) {
  return argument == "-" || argument == "--dump" || argument == "--help" || argument == "-h" ||
         argument == "--version" || argument == "-V";
}

int Usage(const std::vector<std::string>& args) {
  const auto unknown = std::find_if(args.begin(), args.end(), [](const std::string& argument) {
    return IsOption(argument) && !IsKnownOption(argument);
  });
  if (unknown == args.end()) {
    std::cerr << kUsage;
  } else {
    std::cerr << "kortools-makehelp: unknown option '" << *unknown << "'\n" << kTryHelp;
  }
  return kExitUsage;
}

// Writing OUTPUT would replace the file being read: the same file under any name or link.
bool SameFile(const std::string& input, const std::string& output) {
  struct stat in {};
  struct stat out {};
  return stat(input.c_str(), &in) == 0 && stat(output.c_str(), &out) == 0 &&
         in.st_dev == out.st_dev && in.st_ino == out.st_ino;
}

int RefuseSameFile(const std::string& input, const std::string& output) {
  return Report(output, "is the file being read (" + input + "); give another OUTPUT", kExitUsage);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto filesFrom = [&](std::size_t first) {
    return std::none_of(args.begin() + static_cast<std::ptrdiff_t>(first), args.end(), IsOption);
  };
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage << kHelp;
    return kExitOk;
  }
  if (args.size() == 1 && (args[0] == "--version" || args[0] == "-V")) {
    std::cout << VersionText("kortools-makehelp");
    return kExitOk;
  }
  if ((args.size() == 2 || args.size() == 3) && args[0] == "--dump" && filesFrom(1)) {
    if (args.size() == 3 && SameFile(args[1], args[2])) return RefuseSameFile(args[1], args[2]);
    return DumpFile(args[1], args.size() == 3 ? &args[2] : nullptr);
  }
  if (args.size() == 2 && filesFrom(0)) {
    if (SameFile(args[0], args[1])) return RefuseSameFile(args[0], args[1]);
    return CompileFile(args[0], args[1]);
  }
  return Usage(args);
}
