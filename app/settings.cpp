#include "app/settings.h"

#include "app/run_time_error.h"
#include "app/utilities.h"
#include "sys/dos_error.h"
#include "sys/file_system.h"

namespace kor {

ToolsSettings settings;

namespace {

// The minutes take bytes 0 to 3, the time picture a length byte at 4 and 12 characters up to 16,
// and the switches follow from 17. The assertions below break the build if a capacity changes
// without the offsets.
constexpr std::size_t kSaverMinutesOffset = 0;
constexpr std::size_t kTimePictureOffset = 4;
constexpr std::size_t kSwitchesOffset = 17;
constexpr std::size_t kSwitchesSize = 1 + kSwitchesCapacity;
static_assert(kTimePictureOffset + 1 + kTimePictureCapacity == kSwitchesOffset);
static_assert(kSwitchesOffset + kUtilitySwitchCount * kSwitchesSize == kSettingsRecordSize);

void PutInt32(SettingsRecord& bytes, std::size_t offset, std::int32_t value) {
  // Unsigned, so that shifting a negative number is plain bit work. The low byte goes first: 3 is
  // stored as 03 00 00 00.
  const auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) {
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
}

std::int32_t GetInt32(const SettingsRecord& bytes, std::size_t offset) {
  std::uint32_t bits = 0;
  // Widened before the shift, because a byte promoted to int could run into the sign bit when
  // moved up by 24.
  for (std::size_t i = 0; i < 4; ++i) bits |= std::uint32_t{bytes[offset + i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

template <std::size_t Capacity>
void PutCounted(SettingsRecord& bytes, std::size_t offset, const CountedString<Capacity>& text) {
  // The whole capacity is written, not just the characters in use, so every field keeps its size
  // and bytes beyond the length survive a reading and writing back.
  bytes[offset] = text.length;
  for (std::size_t i = 0; i < Capacity; ++i) {
    bytes[offset + 1 + i] = static_cast<std::uint8_t>(text.chars[i]);
  }
}

template <std::size_t Capacity>
void GetCounted(const SettingsRecord& bytes, std::size_t offset, CountedString<Capacity>& text) {
  text.length = bytes[offset];
  for (std::size_t i = 0; i < Capacity; ++i) {
    text.chars[i] = static_cast<char>(bytes[offset + 1 + i]);
  }
}

}  // namespace

ToolsSettings DefaultSettings() {
  ToolsSettings record;
  record.saverMinutes = 3;
  SetCountedText(record.timePicture, "Hh:mm:sste");
  // The slot number ties the three places together: the utility's defaults here, its entry in the
  // record, and its position in the file.
  for (std::size_t slot = 0; slot < kUtilitySwitchCount; ++slot) {
    SetCountedText(record.utilitySwitches[slot], SwitchUtility(slot).field.defaults);
  }
  return record;
}

SettingsRecord EncodeSettings(const ToolsSettings& record) {
  SettingsRecord bytes{};
  PutInt32(bytes, kSaverMinutesOffset, record.saverMinutes);
  PutCounted(bytes, kTimePictureOffset, record.timePicture);
  for (std::size_t i = 0; i < kUtilitySwitchCount; ++i) {
    // Each slot starts a full field after the one before, whatever the length of its text.
    PutCounted(bytes, kSwitchesOffset + i * kSwitchesSize, record.utilitySwitches[i]);
  }
  return bytes;
}

ToolsSettings DecodeSettings(const SettingsRecord& bytes) {
  ToolsSettings record;
  record.saverMinutes = GetInt32(bytes, kSaverMinutesOffset);
  GetCounted(bytes, kTimePictureOffset, record.timePicture);
  for (std::size_t i = 0; i < kUtilitySwitchCount; ++i) {
    GetCounted(bytes, kSwitchesOffset + i * kSwitchesSize, record.utilitySwitches[i]);
  }
  return record;
}

int ReadSettingsFile(const std::string& path, ToolsSettings& out) {
  // A refused link is a file that cannot be read, not a missing one whose defaults a save
  // would then write somewhere.
  if (LinkRefused(path)) return kAccessDenied;
  if (!FileExists(path)) {
    out = DefaultSettings();
    return 0;
  }
  SettingsRecord bytes{};
  if (const int status = ReadRecord(path, bytes); status != 0) return status;
  out = DecodeSettings(bytes);
  return 0;
}

int WriteSettingsFile(const std::string& path, const ToolsSettings& record) {
  return ReplaceFile(path, EncodeSettings(record));
}

void LoadSettings() {
  if (const int status = ReadSettingsFile(kSettingsFileName, settings); status != 0) {
    StopOnFileError(status, kSettingsFileName);
  }
}

void SaveSettings() {
  if (const int status = WriteSettingsFile(kSettingsFileName, settings); status != 0) {
    StopOnFileError(status, kSettingsFileName);
  }
}

}  // namespace kor
