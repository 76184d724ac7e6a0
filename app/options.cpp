#include "app/options.h"

namespace kor {
namespace {

struct OptionsModule {
  Options options;
} optionsModule;

}  // namespace

const Options& ProgramOptions() {
  return optionsModule.options;
}

void SetProgramOptions(const Options& options) {
  optionsModule.options = options;
}

}  // namespace kor
