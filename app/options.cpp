#include "app/options.h"

namespace kor {
namespace {

struct OptionsModule {
  Options options;
} state;

}  // namespace

const Options& ProgramOptions() {
  return state.options;
}

void SetProgramOptions(const Options& options) {
  state.options = options;
}

}  // namespace kor
