// Help sources: any text is read without harm, and one that compiles without errors builds a
// help file and, written back as source, compiles into the same help again.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "makehelp/help_dump.h"
#include "makehelp/help_source.h"

namespace kor::fuzz {
namespace {

bool SameHelp(const HelpFileSource& a, const HelpFileSource& b) {
  if (a.windowWidth != b.windowWidth || a.index != b.index || a.topics.size() != b.topics.size())
    return false;
  for (std::size_t i = 0; i < a.topics.size(); ++i) {
    const HelpTopicSource& x = a.topics[i];
    const HelpTopicSource& y = b.topics[i];
    if (x.missing != y.missing || (!x.missing && (x.name != y.name || x.text != y.text)))
      return false;
  }
  return true;
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kor;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CompiledHelpSource compiled = CompileHelpSource(text);
  if (compiled.HasErrors()) return 0;
  std::vector<std::uint8_t> image;
  fuzz::Check(BuildHelpFile(compiled.file, image), "a source without errors builds a help file");
  std::string dump, error;
  fuzz::Check(WriteHelpSource(compiled.file, dump, error), "what compiles can be written back");
  const CompiledHelpSource again = CompileHelpSource(dump);
  fuzz::Check(!again.HasErrors(), "a source written back compiles without errors");
  fuzz::Check(fuzz::SameHelp(again.file, compiled.file),
              "a source written back compiles into the same help");
  return 0;
}
