#include "app/settings.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sys/link_protection.h"
#include "tests/support/case_name.h"
#include "tests/support/file_tree.h"
#include "tests/support/memory_backend.h"
#include "tests/support/other_users.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/special_files.h"
#include "tests/support/system_call_fault.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

namespace fs = std::filesystem;
using test::CaseName;
using test::MakeSpecialFile;
using test::SpecialFile;

constexpr const char* kFile = "kortools.cfg";

std::string AsText(const SettingsRecord& bytes) {
  return {bytes.begin(), bytes.end()};
}

using test::Garbage;

SettingsRecord RecordOf(const std::string& bytes) {
  SettingsRecord record{};
  std::copy_n(bytes.begin(), record.size(), record.begin());
  return record;
}

// Each test in a fresh directory, removed afterwards.
using SettingsFileTest = test::FileTreeTest;

// --- The record.

TEST(SettingsRecordTest, DefaultsLieAtTheirOffsets) {
  std::string expected(kSettingsRecordSize, '\0');
  // The length has to be given, because the bytes contain zeros that would end a C string.
  expected.replace(0, 4, "\x03\x00\x00\x00", 4);
  // A counted text is a length byte and its characters: 0x0A for ten, then the ten, 11 bytes in
  // all. The field has room for 12 characters and so ends before offset 17.
  expected.replace(4, 11, "\x0AHh:mm:sste");
  // The switch texts start at offset 17 and take 51 bytes each, a length byte and 50 characters:
  // number 4 lies at 17 + 4 * 51 = 221, number 5 at 272.
  expected.replace(221, 20, "\x13-pack -sort -update");
  expected.replace(272, 18, "\x11-cleanup -linkall");
  EXPECT_EQ(AsText(EncodeSettings(DefaultSettings())), expected);

  const ToolsSettings defaults = DefaultSettings();
  EXPECT_EQ(defaults.saverMinutes, 3);
  EXPECT_EQ(CountedText(defaults.timePicture), "Hh:mm:sste");
  for (const std::size_t empty : {0u, 1u, 2u, 3u, 6u}) {
    EXPECT_EQ(CountedText(defaults.utilitySwitches[empty]), "") << empty;
  }
}

TEST(SettingsRecordTest, FieldsAreReadFromTheirOffsetsLittleEndian) {
  SettingsRecord bytes{};
  const std::string minutes = "\x78\x56\x34\x12";
  std::copy(minutes.begin(), minutes.end(), bytes.begin());
  const std::string picture = "\x05hh:mm";
  std::copy(picture.begin(), picture.end(), bytes.begin() + 4);
  for (std::size_t i = 0; i < kUtilitySwitchCount; ++i) {
    const std::string value = std::string("\x02S").append(std::to_string(i));
    std::copy(value.begin(), value.end(), bytes.begin() + static_cast<long>(17 + 51 * i));
  }
  const ToolsSettings record = DecodeSettings(bytes);
  EXPECT_EQ(record.saverMinutes, 0x12345678);
  EXPECT_EQ(CountedText(record.timePicture), "hh:mm");
  for (std::size_t i = 0; i < kUtilitySwitchCount; ++i) {
    EXPECT_EQ(CountedText(record.utilitySwitches[i]), std::string("S").append(std::to_string(i)));
  }
  // The count is signed, so four bytes of 0xFF give -1 and not a huge number of minutes.
  std::fill_n(bytes.begin(), 4, std::uint8_t{0xFF});
  EXPECT_EQ(DecodeSettings(bytes).saverMinutes, -1);
}

TEST(SettingsRecordTest, EveryByteSurvivesDecodingAndEncoding) {
  const SettingsRecord bytes = RecordOf(Garbage(kSettingsRecordSize));
  // The length bytes above their capacities have to come back unchanged too, so decoding may not
  // correct them.
  EXPECT_EQ(EncodeSettings(DecodeSettings(bytes)), bytes);
}

TEST(SettingsRecordTest, LengthAboveTheCapacityIsCutWhenReadButKept) {
  SettingsRecord bytes{};
  // The text read is cut to 12 characters, yet the 200 is kept in the record and written back by
  // EncodeSettings.
  bytes[4] = 200;
  std::fill_n(bytes.begin() + 5, kTimePictureCapacity, std::uint8_t{'t'});
  bytes[323] = 255;  // the last field: nothing lies behind it in the record
  std::fill_n(bytes.begin() + 324, kSwitchesCapacity, std::uint8_t{'s'});
  const ToolsSettings record = DecodeSettings(bytes);
  EXPECT_EQ(CountedLength(record.timePicture), kTimePictureCapacity);
  EXPECT_EQ(CountedText(record.timePicture), std::string(kTimePictureCapacity, 't'));
  EXPECT_EQ(CountedText(record.utilitySwitches[6]), std::string(kSwitchesCapacity, 's'));
  EXPECT_EQ(EncodeSettings(record), bytes);
}

TEST(SettingsRecordTest, SettingTextCutsToTheCapacityAndKeepsTheBytesBehind) {
  CountedString<kTimePictureCapacity> text;
  SetCountedText(text, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(text.length, kTimePictureCapacity);
  EXPECT_EQ(CountedText(text), "ABCDEFGHIJKL");
  SetCountedText(text, "ab");
  EXPECT_EQ(CountedText(text), "ab");
  // Setting ab overwrites two characters and the length; the ten behind them stay and will be
  // encoded with the record.
  EXPECT_EQ(std::string(text.chars.begin(), text.chars.end()), "abCDEFGHIJKL");
}

// --- Reading the file.

struct NoFileCase {
  const char* name;
  std::function<bool(const fs::path& file)> make;  // false: cannot be made here
};

// GoogleTest finds PrintTo by the argument's type and shows this name in place of the raw bytes of
// the struct.
void PrintTo(const NoFileCase& noFile, std::ostream* out) {
  *out << noFile.name;
}

class NoSettingsFileTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<NoFileCase> {};

// A FIFO or a device is never opened: the one would block, the other gives bytes.
TEST_P(NoSettingsFileTest, GivesTheDefaultsAndCreatesNothing) {
  if (!GetParam().make(dir_ / kFile)) GTEST_SKIP() << "cannot be made here";
  const std::vector<std::string> before = Entries();
  // Filled with garbage first, so the defaults found later must have been put there by the read.
  ToolsSettings out = DecodeSettings(RecordOf(Garbage(kSettingsRecordSize)));
  const test::Watchdog watchdog;
  EXPECT_EQ(ReadSettingsFile(At(kFile), out), 0);
  EXPECT_EQ(out, DefaultSettings());
  EXPECT_EQ(Entries(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoSettingsFileTest,
    ::testing::Values(
        NoFileCase{"Missing", [](const fs::path&) { return true; }},
        NoFileCase{"Directory", [](const fs::path& file) { return fs::create_directory(file); }},
        NoFileCase{"LinkToDirectory",
                   [](const fs::path& file) {
                     // The link is made first and dangles until the next line creates its target.
                     // Its text is relative, so it is resolved from the directory the link lies
                     // in.
                     fs::create_directory_symlink("dir", file);
                     return fs::create_directory(file.parent_path() / "dir");
                   }},
        NoFileCase{"DanglingLink",
                   [](const fs::path& file) {
                     fs::create_symlink("nowhere.cfg", file);
                     return true;
                   }},
        NoFileCase{"Fifo",
                   [](const fs::path& file) { return MakeSpecialFile(file, SpecialFile::kFifo); }},
        NoFileCase{"LinkToFifo",
                   [](const fs::path& file) {
                     fs::create_symlink("pipe", file);
                     return MakeSpecialFile(file.parent_path() / "pipe", SpecialFile::kFifo);
                   }},
        NoFileCase{
            "ZeroDevice",
            [](const fs::path& file) { return MakeSpecialFile(file, SpecialFile::kZeroDevice); }}),
    CaseName());

TEST_F(SettingsFileTest, FilesShorterThanOneRecordGive100AndLongerOnesReadTheFirst) {
  const struct {
    std::size_t size;
    int status;
  } cases[] = {{0, 100}, {1, 100}, {100, 100}, {373, 100}, {374, 0}, {400, 0}, {748, 0}};
  // The record has 374 bytes, so 373 is one short and 748 holds two. In the long files only the
  // first record counts; a short one leaves the defaults in out.
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.size);
    const std::string bytes = Garbage(entry.size);
    WriteFile(kFile, bytes);
    ToolsSettings out = DefaultSettings();
    EXPECT_EQ(ReadSettingsFile(At(kFile), out), entry.status);
    // Only the branch chosen is evaluated, which keeps RecordOf from reading past the end of a
    // short string.
    const ToolsSettings expected =
        entry.status == 0 ? DecodeSettings(RecordOf(bytes)) : DefaultSettings();
    EXPECT_EQ(out, expected);
    EXPECT_EQ(ReadFile(kFile), bytes) << "reading changed the file";
  }
}

TEST_F(SettingsFileTest, ZeroFirstFourBytesDisableTheSaver) {
  std::string bytes = AsText(EncodeSettings(DefaultSettings()));
  bytes.replace(0, 4, 4, '\0');
  WriteFile(kFile, bytes);
  ToolsSettings out;
  ASSERT_EQ(ReadSettingsFile(At(kFile), out), 0);
  EXPECT_EQ(out.saverMinutes, 0);
  EXPECT_EQ(CountedText(out.timePicture), "Hh:mm:sste");
  EXPECT_EQ(CountedText(out.utilitySwitches[4]), "-pack -sort -update");
}

// The file is opened for writing as well, so even a readable one is refused; root, who may
// write anything, is refused a file with no write bit just the same.
TEST_F(SettingsFileTest, ReadOnlyFileGivesAccessDenied) {
  const std::string bytes = AsText(EncodeSettings(DefaultSettings()));
  WriteFile(kFile, bytes, 0444);
  for (const bool unprivileged : {true, false}) {
    SCOPED_TRACE(unprivileged ? "unprivileged" : "as the test's user");
    const int status = test::InChild(unprivileged, [&] {
      ToolsSettings out;
      return ReadSettingsFile(At(kFile), out);
    });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(ReadFile(kFile), bytes);
  }
}

// Another user's link in a sticky directory everyone writes, to root's own file: with the
// kernel's protection on, the program must neither read it nor take it for a missing file.
class PlantedLinkTest : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs a second user";
    MakeDir("shared", 01777);
    MakeDir("private", 0700);
    WriteFile("private/secret.cfg", Garbage(kSettingsRecordSize), 0600);
    const std::string victim = At("private/secret.cfg");
    const std::string planted = At("shared/kortools.cfg");
    ASSERT_EQ(test::AsUser(test::kUserB,
                           [&] { return symlink(victim.c_str(), planted.c_str()) == 0 ? 0 : 1; }),
              0);
    SetLinkProtectionSource([] { return LinkProtection{1, 1}; });
  }
  void TearDown() override {
    SetLinkProtectionSource(nullptr);
    SettingsFileTest::TearDown();
  }
};

TEST_F(PlantedLinkTest, IsAFileThatCannotBeRead) {
  ToolsSettings out = DefaultSettings();
  SetCountedText(out.timePicture, "kept");
  const ToolsSettings before = out;
  EXPECT_EQ(ReadSettingsFile(At("shared/kortools.cfg"), out), 5);
  EXPECT_EQ(out, before);
  EXPECT_EQ(WriteSettingsFile(At("shared/kortools.cfg"), DefaultSettings()), 5);
  EXPECT_EQ(ReadFile("private/secret.cfg"), Garbage(kSettingsRecordSize));
  EXPECT_EQ(Entries("private"), std::vector<std::string>{"secret.cfg"});
}

TEST_F(PlantedLinkTest, StopsTheProgramAtStartWith5) {
  test::MemoryBackend backend;
  EXPECT_EXIT(
      {
        fs::current_path(dir_ / "shared");
        ScreenInit(&backend);
        LoadSettings();
      },
      ::testing::ExitedWithCode(5), "");
}

TEST_F(SettingsFileTest, FileReadAndWrittenBackKeepsEveryByte) {
  const std::string bytes = Garbage(kSettingsRecordSize);
  WriteFile(kFile, bytes);
  ToolsSettings record;
  ASSERT_EQ(ReadSettingsFile(At(kFile), record), 0);
  ASSERT_EQ(WriteSettingsFile(At(kFile), record), 0);
  EXPECT_EQ(ReadFile(kFile), bytes);
}

// --- Writing the file.

TEST_F(SettingsFileTest, SaveWritesExactlyOneRecord) {
  ToolsSettings record = DefaultSettings();
  SetCountedText(record.utilitySwitches[0], "-fast");
  const std::string expected = AsText(EncodeSettings(record));
  // Size 0 stands for no file. The 400 bytes are longer than a record, so a save that only wrote
  // over the start would leave 26 old bytes behind.
  for (const std::size_t oldSize : {std::size_t{0}, std::size_t{10}, std::size_t{400}}) {
    SCOPED_TRACE(oldSize);
    std::error_code ignored;
    fs::remove(dir_ / kFile, ignored);
    if (oldSize > 0) WriteFile(kFile, Garbage(oldSize));
    ASSERT_EQ(WriteSettingsFile(At(kFile), record), 0);
    EXPECT_EQ(ReadFile(kFile), expected);
    EXPECT_EQ(Entries(), std::vector<std::string>{kFile});
  }
}

// --- LoadSettings and SaveSettings in the current directory.

class SettingsInCurrentDirTest : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
    // The current directory belongs to the whole process, so the old one is kept and set again
    // before the test directory is removed.
    oldDir_ = fs::current_path();
    fs::current_path(dir_);
    ScreenInit(&backend_);
  }
  void TearDown() override {
    fs::current_path(oldDir_);
    ScreenInit(nullptr);
    SettingsFileTest::TearDown();
  }

  fs::path oldDir_;
  test::MemoryBackend backend_;
};

TEST_F(SettingsInCurrentDirTest, LoadWithoutFileGivesTheDefaultsAndSaveWritesThem) {
  // Garbage first, so that the defaults must come from LoadSettings and not from an earlier test.
  settings = DecodeSettings(RecordOf(Garbage(kSettingsRecordSize)));
  LoadSettings();
  EXPECT_EQ(settings, DefaultSettings());
  EXPECT_TRUE(Entries().empty());
  settings.saverMinutes = 10;
  SaveSettings();
  EXPECT_EQ(ReadFile(kFile), AsText(EncodeSettings(settings)));
  settings = DefaultSettings();
  LoadSettings();
  EXPECT_EQ(settings.saverMinutes, 10);
}

TEST_F(SettingsInCurrentDirTest, LoadOfAShortFileStopsTheProgramWith100) {
  WriteFile(kFile, Garbage(100));
  // EXPECT_EXIT runs the call in a child process, so the stop does not end the test program. The
  // empty pattern accepts whatever was written to stderr.
  EXPECT_EXIT(LoadSettings(), ::testing::ExitedWithCode(100), "");
}

// The directory is neither replaced nor opened for writing.
TEST_F(SettingsInCurrentDirTest, FailedSaveStopsTheProgramWithTheError) {
  fs::create_directory(dir_ / kFile);
  EXPECT_EXIT(SaveSettings(), ::testing::ExitedWithCode(5), "");
  EXPECT_TRUE(fs::is_directory(dir_ / kFile));
  EXPECT_EQ(Entries(), std::vector<std::string>{kFile});
}

}  // namespace
}  // namespace kor
