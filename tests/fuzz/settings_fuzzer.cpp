// The settings record: any bytes loaded as kortools.cfg, then the setup screen run with keys
// from the input. A record read keeps every byte; Esc leaves the settings as they were and
// writes nothing; F10 writes exactly the record; the menu beneath the window comes back.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/setup_screen.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/fuzz_screen.h"
#include "tests/support/screen_text.h"
#include "ui/entry/entry_edit.h"

namespace kor::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxKeys = 300;
// The setup window and its shadow.
constexpr Rect kSetupArea = {10, 7, 72, 21};

// Each input works in a directory of the run's own, where kortools.cfg is read and written,
// and goes back afterwards: libFuzzer reads its corpus by relative paths.
class InOwnDirectory {
 public:
  InOwnDirectory() : back_(fs::current_path()) { fs::current_path(RunDirectory()); }
  ~InOwnDirectory() { fs::current_path(back_); }
  InOwnDirectory(const InOwnDirectory&) = delete;
  InOwnDirectory& operator=(const InOwnDirectory&) = delete;

 private:
  fs::path back_;
};

std::vector<std::uint8_t> ReadAll(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const char* name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  Check(out.good(), "the settings file can be written");
}

// Loads the file as the program does at start; a whole record comes back byte for byte.
void Load(FuzzInput& in) {
  std::error_code ignored;
  fs::remove(kSettingsFileName, ignored);
  settings = DefaultSettings();
  if (in.Byte() & 1) return;  // no file: the defaults
  const std::size_t length = in.Word() % (2 * kSettingsRecordSize);
  std::vector<std::uint8_t> file;
  for (std::size_t i = 0; i < length; ++i) file.push_back(in.Byte());
  WriteAll(kSettingsFileName, file);
  const int status = ReadSettingsFile(kSettingsFileName, settings);
  if (file.size() < kSettingsRecordSize) {
    Check(status == 100 && settings == DefaultSettings(), "a short file fails with 100");
    settings = DefaultSettings();
  } else {
    Check(status == 0, "a file of a whole record loads");
    const SettingsRecord record = EncodeSettings(settings);
    Check(std::equal(record.begin(), record.end(), file.begin()),
          "a loaded record keeps every byte");
  }
  fs::remove(kSettingsFileName);
}

void RunSetup(FuzzInput& in) {
  const ToolsSettings before = settings;
  const std::vector<Cell> screen = test::Snapshot();
  KeyFeed keys(in, kMaxKeys);
  EntryKeyReader() = [&] { return keys.Next(); };
  EditSetup();
  Check(SameInside(screen, kSetupArea), "the screen beneath the setup window comes back");
  if (!fs::exists(kSettingsFileName)) {
    Check(settings == before, "leaving without saving restores every setting");
    return;
  }
  const std::vector<std::uint8_t> written = ReadAll(kSettingsFileName);
  const SettingsRecord record = EncodeSettings(settings);
  Check(written == std::vector<std::uint8_t>(record.begin(), record.end()),
        "saving writes exactly the record");
  Check((settings.saverMinutes >= 0 && settings.saverMinutes <= 999) ||
            settings.saverMinutes == before.saverMinutes,
        "a saved saver delay is one the field accepts, or the one loaded");
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kor::fuzz::InOwnDirectory here;
  kor::fuzz::FuzzInput in(data, size);
  kor::fuzz::StartScreen();
  kor::fuzz::Load(in);
  kor::fuzz::RunSetup(in);
  return 0;
}
