// The settings record: any bytes loaded as kortools.cfg, then the setup screen run with keys
// from the input, and, when the input asks for a save, every field typed anew and F10. A
// record read keeps every byte; Esc leaves the settings as they were and writes nothing; the
// save writes the values typed, checked against the record's layout and not against the
// program's encoder, so that an edit lost on the way fails; the menu beneath comes back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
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
#include "ui/screen/keys.h"

namespace kor::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxKeys = 300;  // free keys
// The setup window and its shadow.
constexpr Rect kSetupArea = {10, 7, 72, 21};
// The fields as the setup screen shows them and the record places them.
constexpr std::size_t kMinutesWidth = 3;
constexpr std::size_t kPictureWidth = 11;
constexpr char kPictureChars[] = " :HMSehmst";
constexpr std::size_t kSwitchWidth = 50;
constexpr std::size_t kSwitchSlots = 7;
constexpr std::size_t kPictureOffset = 4;
constexpr std::size_t kSwitchesOffset = 17;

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

// Any byte as a character the switch fields take: control codes would be commands.
char Typable(std::uint8_t byte) {
  if (byte == 0x7F) return '~';
  return static_cast<char>(byte < 0x20 ? byte | 0x40 : byte);
}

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

// The edits a save follows: every field cleared and typed anew after the free keys, so that the
// record the save must write follows from them alone.
struct Edits {
  std::string minutes;  // 1 to 3 digits
  std::string picture;  // up to 11 of its 10 characters
  std::array<std::string, kSwitchSlots> switches;
};

Edits ReadEdits(FuzzInput& in) {
  Edits edits;
  const std::size_t digits = 1 + in.Byte() % kMinutesWidth;
  for (std::size_t i = 0; i < digits; ++i) edits.minutes += static_cast<char>('0' + in.Byte() % 10);
  for (const char ch : in.Text(kPictureWidth)) {
    edits.picture += kPictureChars[static_cast<std::uint8_t>(ch) % (sizeof kPictureChars - 1)];
  }
  for (std::string& slot : edits.switches) {
    for (const char ch : in.Text(kSwitchWidth)) slot += Typable(static_cast<std::uint8_t>(ch));
  }
  return edits;
}

// A value that shows otherwise than text in its field: a field is only stored when its text
// changed, so typing what it already shows would keep what it holds (blanks behind, or a
// number too long for the field) rather than what was typed.
std::string OtherThan(const std::string& text, const std::string& one, const std::string& two) {
  return text.find_first_not_of(' ', one.size()) == std::string::npos &&
                 text.compare(0, one.size(), one) == 0
             ? two
             : one;
}

Edits Sentinels(const Edits& edits) {
  Edits sentinels;
  sentinels.minutes = OtherThan(edits.minutes, "1", "2");
  sentinels.picture = OtherThan(edits.picture, "t", "tt");
  for (std::size_t slot = 0; slot < kSwitchSlots; ++slot) {
    sentinels.switches[slot] = OtherThan(edits.switches[slot], "~", "~~");
  }
  return sentinels;
}

// Each field cleared and typed; a field typed full is left by typing, the others by Tab, the
// last not at all.
void TypeEveryField(const Edits& edits, std::deque<Key>& keys) {
  const auto type = [&](const std::string& text, std::size_t width, bool last) {
    keys.push_back(CtrlKey('Y'));
    for (const char ch : text) keys.push_back(static_cast<std::uint8_t>(ch));
    if (text.size() < width && !last) keys.push_back(kKeyTab);
  };
  type(edits.minutes, kMinutesWidth, false);
  type(edits.picture, kPictureWidth, false);
  for (std::size_t slot = 0; slot < kSwitchSlots; ++slot) {
    type(edits.switches[slot], kSwitchWidth, slot + 1 == kSwitchSlots);
  }
}

// From wherever the free keys left it back to the first field: the field cleared, so that a
// character the time picture refuses (loaded from the file) does not hold it, then PgUp, or
// staying in the first field when it holds a value that field refuses. Every field typed with
// a value unlike the edit's, PgUp, every field typed with the edit's, which so always changes
// the field; F10 at the end of the last, with no key between.
std::deque<Key> EditKeys(const Edits& edits) {
  std::deque<Key> keys = {CtrlKey('Y'), kKeyPgUp};
  TypeEveryField(Sentinels(edits), keys);
  keys.push_back(kKeyPgUp);
  TypeEveryField(edits, keys);
  keys.push_back(kKeyF10);
  return keys;
}

// What the key tables see of a key: a plain key is its character alone.
Key AsTyped(Key key) {
  return IsExtendedKey(key) ? key : KeyChar(key);
}

// Keys that could save on their own, or leave a key half read for the edits, are not among the
// free ones: F10, Ctrl-Enter and Ctrl-K anywhere, Ctrl-P and Ctrl-Q last.
std::deque<Key> FreeKeys(FuzzInput& in) {
  std::deque<Key> keys;
  while (!in.Empty() && keys.size() < kMaxKeys) {
    const Key key = AsTyped(in.AnyKey());
    if (key != kKeyF10 && key != kKeyCtrlEnter && key != CtrlKey('K')) keys.push_back(key);
  }
  while (!keys.empty() && (keys.back() == CtrlKey('P') || keys.back() == CtrlKey('Q'))) {
    keys.pop_back();
  }
  return keys;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The saved record's values, byte by byte as the record's layout places them: the minutes as a
// little-endian 32-bit number, each text as a length byte and its characters. The bytes behind
// a text are not part of its value and are not compared.
void CheckSaved(const std::vector<std::uint8_t>& file, const Edits& edits) {
  Check(file.size() == kSettingsRecordSize, "saving writes one whole record");
  const auto minutes = static_cast<std::uint32_t>(std::stoi(edits.minutes));
  for (std::size_t i = 0; i < 4; ++i) {
    Check(file[i] == ((minutes >> (8 * i)) & 0xFF), "the saved saver delay is the one typed");
  }
  const auto text = [&](std::size_t offset, const std::string& typed, const char* property) {
    const std::string value = Trimmed(typed);
    Check(file[offset] == value.size(), property);
    const auto chars = file.begin() + static_cast<std::ptrdiff_t>(offset) + 1;
    Check(std::equal(value.begin(), value.end(), chars,
                     [](char typed, std::uint8_t saved) {
                       return static_cast<std::uint8_t>(typed) == saved;
                     }),
          property);
  };
  text(kPictureOffset, edits.picture, "the saved time picture is the one typed, trimmed");
  for (std::size_t slot = 0; slot < kSwitchSlots; ++slot) {
    text(kSwitchesOffset + slot * (1 + kSwitchWidth), edits.switches[slot],
         "the saved switches are the ones typed, trimmed");
  }
}

void RunSetup(FuzzInput& in) {
  const bool save = (in.Byte() & 1) != 0;
  const Edits edits = save ? ReadEdits(in) : Edits{};
  std::deque<Key> keys = FreeKeys(in);
  if (save) std::ranges::copy(EditKeys(edits), std::back_inserter(keys));
  const ToolsSettings before = settings;
  const std::vector<Cell> screen = test::Snapshot();
  int escapes = 0;
  EntryKeyReader() = [&] {
    if (keys.empty()) {
      Check(++escapes <= KeyFeed::kEscapes, "Esc ends it");
      return kKeyEsc;
    }
    const Key key = keys.front();
    keys.pop_front();
    return key;
  };
  EditSetup();
  Check(SameInside(screen, kSetupArea), "the screen beneath the setup window comes back");
  if (!fs::exists(kSettingsFileName)) {
    Check(!save || !keys.empty(), "F10 after the edits saves");
    Check(settings == before, "leaving without saving restores every setting");
    return;
  }
  Check(save && keys.empty(), "only F10 after the edits saves");
  CheckSaved(ReadAll(kSettingsFileName), edits);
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
