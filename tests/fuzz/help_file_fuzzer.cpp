// The help file: any bytes opened as toolshlp.hlp, topics shown, and the viewer and its
// topic index driven with keys from the input. Nothing outside the window and its shadow
// may change, the screen beneath comes back whole, and Esc ends the viewer.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_screen.h"
#include "tests/support/screen_text.h"
#include "ui/help/help_viewer.h"
#include "ui/help/pick_list.h"
#include "ui/screen/window.h"

namespace kor::fuzz {
namespace {

constexpr HelpColours kColours = {0x3F, 0x30, 0x3F, 0x1E, 0x3E, {0x3E, 0x3F, 0x39}};
constexpr std::size_t kMaxKeys = 200;

const std::string& HelpPath() {
  static const std::string path = RunDirectory() + "/toolshlp.hlp";
  return path;
}

void WriteFile(std::span<const std::uint8_t> bytes) {
  // The same path serves all inputs, so trunc must drop what a longer file left; the stream closes
  // on return, before the file is opened for reading.
  std::ofstream out(HelpPath(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "the help file can be written");
}

struct Placement {
  std::uint8_t left, top, bottom, indexColumns;
};

Placement PlacementFrom(FuzzInput& in) {
  const auto left = static_cast<std::uint8_t>(1 + in.Below(40));
  const auto top = static_cast<std::uint8_t>(1 + in.Below(12));
  // Gives top + 2 to 24: with top 12, Below(11) adds 0 to 10, so bottom is 14 to 24. As top is at
  // most 12, the count is never 0.
  const auto bottom =
      static_cast<std::uint8_t>(top + 2 + in.Below(static_cast<std::size_t>(23 - top)));
  return {left, top, bottom, static_cast<std::uint8_t>(in.Below(4))};
}

void ShowTopics(FuzzInput& in, HelpHandle& handle, const Placement& at) {
  const std::vector<Cell> before = test::Snapshot();
  // The shadow adds two columns on the right and one row below: left 5 and width 40 end at column
  // 44, so the rectangle ends at 46.
  const Rect window{at.left, at.top, at.left + handle->header.windowWidth - 1 + 2, at.bottom + 1};
  // One feed serves both topics, so they share the 200 keys and the final Escs.
  KeyFeed keys(in, kMaxKeys);
  const KeyReader reader = [&] {
    Check(SameOutside(before, window), "nothing outside the help window and its shadow changes");
    return keys.Next();
  };
  HelpKeyReader() = reader;
  PickKeyReader() = reader;
  for (int shown = 0; shown < 2; ++shown) {
    // Topics 0 to 7 are asked for whether or not the file has them.
    const std::uint16_t topic = static_cast<std::uint16_t>(in.Below(8));
    HelpShowTopic(handle, topic);
    Check(test::Snapshot() == before, "the screen beneath the viewer comes back");
    Check(CurrentWindow() == nullptr, "the viewer leaves no window behind");
  }
}

}  // namespace
}  // namespace kor::fuzz

// The input: placement, shadow, the file's length (16 bits) and bytes, then the keys.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kor;
  fuzz::FuzzInput in(data, size);
  fuzz::StartScreen();
  const fuzz::Placement at = fuzz::PlacementFrom(in);
  WindowDefaults().shadow = (in.Byte() & 1) != 0;
  const std::size_t length = in.Word();
  std::vector<std::uint8_t> file;
  // Stops at the end of the input instead of padding with zeros: a length of 500 with 10 bytes
  // left makes a 10-byte file, and the viewer then gets only Esc.
  for (std::size_t i = 0; i < length && !in.Empty(); ++i) file.push_back(in.Byte());
  fuzz::WriteFile(file);
  const std::vector<Cell> before = test::Snapshot();
  HelpHandle handle;
  const int opened = HelpOpen(fuzz::HelpPath(), at.left, at.top, at.bottom, at.indexColumns,
                              fuzz::kColours, handle);
  fuzz::Check((opened == 0) == static_cast<bool>(handle), "a handle exactly when the file opened");
  fuzz::Check(test::Snapshot() == before, "opening draws nothing");
  if (handle) fuzz::ShowTopics(in, handle, at);
  HelpClose(handle);
  return 0;
}
