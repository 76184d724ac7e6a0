// The program's settings: one 374-byte record, held in memory for the whole run and kept in
// kortools.cfg in the current directory.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/utilities.h"
#include "sys/counted_string.h"

namespace kor {

constexpr std::size_t kTimePictureCapacity = 12;
constexpr std::size_t kSwitchesCapacity = 50;
constexpr std::size_t kSettingsRecordSize = 374;

struct ToolsSettings {
  std::int32_t saverMinutes = 0;  // idle minutes before the screen saver starts; 0 or less: never
  CountedString<kTimePictureCapacity> timePicture;
  // Appended to the command lines of KORMAIL -scan, KORMAIL -toss, KORNET -export,
  // KORNET -import, KORFILE, BASEPAK and ROSTPACK.
  std::array<CountedString<kSwitchesCapacity>, kUtilitySwitchCount> utilitySwitches;

  friend bool operator==(const ToolsSettings&, const ToolsSettings&) = default;
};

using SettingsRecord = std::array<std::uint8_t, kSettingsRecordSize>;

// The program's one record. Everything reads it directly, so a change counts at once.
extern ToolsSettings settings;

constexpr const char* kSettingsFileName = "kortools.cfg";

ToolsSettings DefaultSettings();
SettingsRecord EncodeSettings(const ToolsSettings& record);
ToolsSettings DecodeSettings(const SettingsRecord& bytes);

// Both return 0 or the DOS error number of the failure: 100 for a file shorter than one record,
// 101 for a write the disk had no room for, else the operating system's error.
// Fills out from the file at path, or with the defaults when there is no such file (a directory
// does not count); out is left alone on failure. The file is opened for writing too, so one
// no one may write (no write bit) gives 5 even to root, as does a link the kernel would not
// follow.
int ReadSettingsFile(const std::string& path, ToolsSettings& out);
// The file ends up exactly one record long; on failure the old file is left whole wherever
// the directory lets a new file be made beside it.
int WriteSettingsFile(const std::string& path, const ToolsSettings& record);

// Between settings and kortools.cfg in the current directory; a failure stops the program with
// the run-time error report.
void LoadSettings();
void SaveSettings();

}  // namespace kor
