#include "app/settings.h"

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "sys/link_protection.h"
#include "sys/temp_file.h"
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

constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;
constexpr int kChildSetupFailed = 254;
constexpr const char* kFile = "kortools.cfg";

bool RunningAsRoot() {
  return geteuid() == 0;
}

// Runs body in a child process and gives back what it returned (0 to 255), or -1 when the child
// did not end normally. unprivileged drops root's power to pass file permission checks first.
int InChild(bool unprivileged, const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (unprivileged && !test::DropPermissionOverrides()) _exit(kChildSetupFailed);
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string AsText(const SettingsRecord& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Every byte different from its neighbours, length bytes far above their capacities included.
std::string Garbage(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 37 + 11);
  return bytes;
}

SettingsRecord RecordOf(const std::string& bytes) {
  SettingsRecord record{};
  std::copy_n(bytes.begin(), record.size(), record.begin());
  return record;
}

// Sets the umask for one test and puts the old one back.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : old_(umask(mask)) {}
  ~UmaskScope() { umask(old_); }
  UmaskScope(const UmaskScope&) = delete;
  UmaskScope& operator=(const UmaskScope&) = delete;

 private:
  mode_t old_;
};

// Each test in a fresh directory, removed afterwards.
class SettingsFileTest : public test::FileTreeTest {
 protected:
  mode_t ModeOf(const std::string& name) const {
    struct stat info {};
    return stat(At(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
};

// --- The record.

TEST(SettingsRecordTest, DefaultsLieAtTheirOffsets) {
  std::string expected(kSettingsRecordSize, '\0');
  expected.replace(0, 4, "\x03\x00\x00\x00", 4);
  expected.replace(4, 11, "\x0AHh:mm:sste");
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
  std::fill_n(bytes.begin(), 4, std::uint8_t{0xFF});
  EXPECT_EQ(DecodeSettings(bytes).saverMinutes, -1);
}

TEST(SettingsRecordTest, EveryByteSurvivesDecodingAndEncoding) {
  const SettingsRecord bytes = RecordOf(Garbage(kSettingsRecordSize));
  EXPECT_EQ(EncodeSettings(DecodeSettings(bytes)), bytes);
}

TEST(SettingsRecordTest, LengthAboveTheCapacityIsCutWhenReadButKept) {
  SettingsRecord bytes{};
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
  EXPECT_EQ(std::string(text.chars.begin(), text.chars.end()), "abCDEFGHIJKL");
}

// --- Reading the file.

struct NoFileCase {
  const char* name;
  std::function<bool(const fs::path& file)> make;  // false: cannot be made here
};

void PrintTo(const NoFileCase& noFile, std::ostream* out) {
  *out << noFile.name;
}

class NoSettingsFileTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<NoFileCase> {};

// A FIFO or a device is never opened: the one would block, the other gives bytes.
TEST_P(NoSettingsFileTest, GivesTheDefaultsAndCreatesNothing) {
  if (!GetParam().make(dir_ / kFile)) GTEST_SKIP() << "cannot be made here";
  const std::vector<std::string> before = Entries();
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
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.size);
    const std::string bytes = Garbage(entry.size);
    WriteFile(kFile, bytes);
    ToolsSettings out = DefaultSettings();
    EXPECT_EQ(ReadSettingsFile(At(kFile), out), entry.status);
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
    const int status = InChild(unprivileged, [&] {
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

TEST_F(SettingsFileTest, SaveKeepsThePermissionBitsWhateverTheUmask) {
  const UmaskScope umaskScope(022);
  const mode_t modes[] = {0600, 0640, 0604, 0666, 0777};
  for (const mode_t mode : modes) {
    SCOPED_TRACE(mode);
    WriteFile(kFile, Garbage(kSettingsRecordSize), mode);
    ASSERT_EQ(WriteSettingsFile(At(kFile), DefaultSettings()), 0);
    EXPECT_EQ(ModeOf(kFile), mode);
  }
}

TEST_F(SettingsFileTest, NewFileGetsTheModeCreatWouldGive) {
  const mode_t masks[] = {022, 027, 0};
  for (const mode_t mask : masks) {
    SCOPED_TRACE(mask);
    const UmaskScope umaskScope(mask);
    std::error_code ignored;
    fs::remove(dir_ / kFile, ignored);
    ASSERT_EQ(WriteSettingsFile(At(kFile), DefaultSettings()), 0);
    EXPECT_EQ(ModeOf(kFile), 0666 & ~mask);
  }
}

TEST_F(SettingsFileTest, SaveKeepsTheOwnerWhereItMay) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root may give a file away";
  WriteFile(kFile, Garbage(kSettingsRecordSize));
  ASSERT_EQ(chown(At(kFile).c_str(), kNobodyUser, kNobodyGroup), 0);
  ASSERT_EQ(WriteSettingsFile(At(kFile), DefaultSettings()), 0);
  struct stat info {};
  ASSERT_EQ(stat(At(kFile).c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobodyUser);
  EXPECT_EQ(info.st_gid, kNobodyGroup);
}

struct LinkCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
  std::string target;                                      // where the bytes land
  bool targetExists;
};

void PrintTo(const LinkCase& link, std::ostream* out) {
  *out << link.name;
}

class SettingsLinkTest : public SettingsFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(SettingsLinkTest, SaveWritesThroughTheLinks) {
  const LinkCase& link = GetParam();
  MakeDir("real", 0755);
  if (link.targetExists) WriteFile(link.target, Garbage(400), 0640);
  for (const auto& [name, pointsTo] : link.links) {
    const std::string resolved = pointsTo == "@absolute" ? At(link.target) : pointsTo;
    fs::create_symlink(resolved, dir_ / name);
  }
  const std::vector<std::string> before = Entries();
  const std::vector<std::string> beforeReal = Entries("real");

  ToolsSettings record = DefaultSettings();
  SetCountedText(record.timePicture, "hh:mm");
  ASSERT_EQ(WriteSettingsFile(At(kFile), record), 0);

  EXPECT_EQ(ReadFile(link.target), AsText(EncodeSettings(record)));
  EXPECT_EQ(ModeOf(link.target), link.targetExists ? 0640 : 0666 & ~0022);
  for (const auto& [name, pointsTo] : link.links) {
    EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name << " was replaced";
  }
  EXPECT_EQ(Entries(), before);
  if (link.targetExists) {
    EXPECT_EQ(Entries("real"), beforeReal);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SettingsLinkTest,
    ::testing::Values(LinkCase{"Relative", {{kFile, "real/target.cfg"}}, "real/target.cfg", true},
                      LinkCase{"Absolute", {{kFile, "@absolute"}}, "real/target.cfg", true},
                      LinkCase{"Chain",
                               {{"hop2", "real/target.cfg"}, {"hop1", "hop2"}, {kFile, "hop1"}},
                               "real/target.cfg",
                               true},
                      LinkCase{"RelativeToTheLinksDirectory",
                               {{"real/hop", "target.cfg"}, {kFile, "real/hop"}},
                               "real/target.cfg",
                               true},
                      LinkCase{"Dangling", {{kFile, "real/new.cfg"}}, "real/new.cfg", false}),
    CaseName());

TEST_F(SettingsFileTest, SymlinkLoopIsRefused) {
  fs::create_symlink("b.cfg", dir_ / kFile);
  fs::create_symlink(kFile, dir_ / "b.cfg");
  EXPECT_EQ(WriteSettingsFile(At(kFile), DefaultSettings()), 3);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"b.cfg", kFile}));
}

// What is not a regular file is neither replaced nor written, and nothing is made beside it.
struct NotAFileCase {
  const char* name;
  std::function<bool(const fs::path& dir)> make;  // false: cannot be made here
  const char* node;                               // what kortools.cfg leads to
};

void PrintTo(const NotAFileCase& notAFile, std::ostream* out) {
  *out << notAFile.name;
}

class SaveOverNotAFileTest : public SettingsFileTest,
                             public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(SaveOverNotAFileTest, IsRefusedWithAccessDenied) {
  const NotAFileCase& notAFile = GetParam();
  if (!notAFile.make(dir_)) GTEST_SKIP() << "cannot be made here";
  const fs::file_type type = fs::symlink_status(dir_ / notAFile.node).type();
  const std::vector<std::string> before = Entries();
  const test::Watchdog watchdog;
  EXPECT_EQ(WriteSettingsFile(At(kFile), DefaultSettings()), 5);
  EXPECT_EQ(fs::symlink_status(dir_ / notAFile.node).type(), type);
  EXPECT_EQ(Entries(), before);
}

bool LinkTo(const fs::path& dir, const std::string& node) {
  std::error_code error;
  fs::create_symlink(node, dir / kFile, error);
  return !error;
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, SaveOverNotAFileTest,
    ::testing::Values(
        NotAFileCase{
            "Fifo",
            [](const fs::path& dir) { return MakeSpecialFile(dir / kFile, SpecialFile::kFifo); },
            kFile},
        NotAFileCase{"Device",
                     [](const fs::path& dir) {
                       return MakeSpecialFile(dir / kFile, SpecialFile::kNullDevice);
                     },
                     kFile},
        NotAFileCase{"LinkToFifo",
                     [](const fs::path& dir) {
                       return MakeSpecialFile(dir / "pipe", SpecialFile::kFifo) &&
                              LinkTo(dir, "pipe");
                     },
                     "pipe"},
        NotAFileCase{"LinkToDevice",
                     [](const fs::path& dir) {
                       return fs::create_directory(dir / "devs") &&
                              MakeSpecialFile(dir / "devs/null", SpecialFile::kNullDevice) &&
                              LinkTo(dir, "devs/null");
                     },
                     "devs/null"},
        NotAFileCase{"Directory",
                     [](const fs::path& dir) { return fs::create_directory(dir / kFile); }, kFile}),
    CaseName());

// Creating a file where a directory of its path does not exist is a path not found.
TEST_F(SettingsFileTest, SaveWhereTheDirectoryIsMissingGivesPathNotFound) {
  WriteFile("plain", "a file");
  const struct {
    const char* path;
    const char* link;  // what kortools.cfg points to, if it is a link
  } cases[] = {{kFile, "nodir/target.cfg"},
               {"nodir/kortools.cfg", nullptr},
               {"plain/kortools.cfg", nullptr}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.path);
    std::error_code ignored;
    fs::remove(dir_ / kFile, ignored);
    if (entry.link != nullptr) fs::create_symlink(entry.link, dir_ / kFile);
    const std::vector<std::string> before = Entries();
    EXPECT_EQ(WriteSettingsFile(At(entry.path), DefaultSettings()), 3);
    EXPECT_EQ(Entries(), before);
  }
}

// Without the right to add a file to the directory, the writable file is written in place.
TEST_F(SettingsFileTest, SaveInAReadOnlyDirectoryWritesInPlace) {
  MakeDir("ro", 0777);
  WriteFile("ro/kortools.cfg", Garbage(400), 0666);
  ASSERT_EQ(chmod(At("ro").c_str(), 0555), 0);
  const int status =
      InChild(true, [&] { return WriteSettingsFile(At("ro/kortools.cfg"), DefaultSettings()); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile("ro/kortools.cfg"), AsText(EncodeSettings(DefaultSettings())));
  EXPECT_EQ(ModeOf("ro/kortools.cfg"), 0666);
}

// In another user's sticky directory no one else may rename over that user's file, but may
// write into it.
TEST_F(SettingsFileTest, SaveWritesInPlaceWhereTheFileMayNotBeReplaced) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs a file of another user";
  MakeDir("sticky", 01777);
  WriteFile("sticky/kortools.cfg", Garbage(400), 0666);
  for (const char* name : {"sticky", "sticky/kortools.cfg"}) {
    ASSERT_EQ(chown(At(name).c_str(), kNobodyUser, kNobodyGroup), 0);
  }
  const int status = InChild(
      true, [&] { return WriteSettingsFile(At("sticky/kortools.cfg"), DefaultSettings()); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile("sticky/kortools.cfg"), AsText(EncodeSettings(DefaultSettings())));
  EXPECT_EQ(Entries("sticky"), std::vector<std::string>{kFile});
}

TEST_F(SettingsFileTest, SaveWithoutTheRightToWriteGivesAccessDeniedAndChangesNothing) {
  const struct {
    mode_t dirMode;
    mode_t fileMode;
  } cases[] = {{0555, 0444}, {0777, 0444}, {0555, 0000}};
  for (const auto& entry : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << entry.dirMode << " " << entry.fileMode);
    std::error_code ignored;
    fs::permissions(dir_ / "locked", fs::perms::owner_all, ignored);
    fs::remove_all(dir_ / "locked", ignored);
    MakeDir("locked", 0777);
    const std::string bytes = Garbage(400);
    WriteFile("locked/kortools.cfg", bytes, entry.fileMode);
    ASSERT_EQ(chmod(At("locked").c_str(), entry.dirMode), 0);
    const int status = InChild(
        true, [&] { return WriteSettingsFile(At("locked/kortools.cfg"), DefaultSettings()); });
    EXPECT_EQ(status, 5);
    EXPECT_EQ(ModeOf("locked/kortools.cfg"), entry.fileMode);
    ASSERT_EQ(chmod(At("locked/kortools.cfg").c_str(), 0444), 0);  // so that the test may read it
    EXPECT_EQ(ReadFile("locked/kortools.cfg"), bytes);
    EXPECT_EQ(Entries("locked"), std::vector<std::string>{kFile});
  }
}

// --- Saves that fail halfway, or are stopped by a signal.

// Where a save writes: a new file, a file replaced through a temporary file, or a file
// written in place in a directory the program may not add to.
enum class Place : std::uint8_t { kNewFile, kReplaced, kInPlace };

struct PlaceCase {
  const char* name;
  Place place;
};

void PrintTo(const PlaceCase& place, std::ostream* out) {
  *out << place.name;
}

constexpr PlaceCase kPlaces[] = {
    {"NewFile", Place::kNewFile}, {"Replaced", Place::kReplaced}, {"InPlace", Place::kInPlace}};

class SavePlaceTest : public SettingsFileTest {
 protected:
  static constexpr const char* kPlaceFile = "place/kortools.cfg";

  // The old record, or an empty string for a new file.
  std::string Prepare(Place place) {
    MakeDir("place", 0777);
    if (place == Place::kNewFile) return {};
    const std::string old = Garbage(kSettingsRecordSize + 26);
    WriteFile(kPlaceFile, old, 0666);
    if (place == Place::kInPlace) {
      EXPECT_EQ(chmod(At("place").c_str(), 0555), 0);
    }
    return old;
  }

  // The save, in a child that body prepares first; what the child returned.
  int SaveInChild(Place place, const std::function<bool()>& body) const {
    return InChild(place == Place::kInPlace, [&] {
      if (!body()) return kChildSetupFailed;
      return WriteSettingsFile(At(kPlaceFile), DefaultSettings());
    });
  }

  // The old record and nothing else, or nothing when there was none.
  void ExpectUntouched(const std::string& old) const {
    EXPECT_EQ(Entries("place"),
              old.empty() ? std::vector<std::string>{} : std::vector<std::string>{kFile});
    EXPECT_EQ(ReadFile(kPlaceFile), old);
  }
};

constexpr int kSignalLeftIgnored = 253;

bool FileSizeSignalIsDefault() {
  struct sigaction action {};
  return sigaction(SIGXFSZ, nullptr, &action) == 0 && action.sa_handler == SIG_DFL;
}

// How the write fails: a file size limit below one record (the signal it raises keeps its
// default action, which would end the program), or a write the disk refuses.
struct WriteFault {
  const char* name;
  std::optional<rlim_t> sizeLimit;
  int writeErrno;
  int status;
};

void PrintTo(const WriteFault& fault, std::ostream* out) {
  *out << fault.name;
}

constexpr WriteFault kWriteFaults[] = {{"NoRoomAtAll", 0, 0, 101},
                                       {"RoomFor100Bytes", 100, 0, 101},
                                       {"OneByteShort", kSettingsRecordSize - 1, 0, 101},
                                       {"DiskError", std::nullopt, EIO, 31}};

class FailedSaveTest : public SavePlaceTest,
                       public ::testing::WithParamInterface<std::tuple<WriteFault, PlaceCase>> {};

// In place the old record stays: nothing is emptied before the new record is written.
TEST_P(FailedSaveTest, LeavesTheOldFileAndNoTemporaryFile) {
  const WriteFault& fault = std::get<0>(GetParam());
  const PlaceCase& place = std::get<1>(GetParam());
  const std::string old = Prepare(place.place);
  const int status = SaveInChild(place.place, [&] {
    if (fault.sizeLimit) {
      const rlimit fileSize{*fault.sizeLimit, *fault.sizeLimit};
      if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return false;
    }
    return fault.writeErrno == 0 ||
           test::InjectSystemCallFault({SYS_write, kSettingsRecordSize, fault.writeErrno});
  });
  ASSERT_NE(status, kChildSetupFailed);
  EXPECT_EQ(status, fault.status);
  ExpectUntouched(old);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedSaveTest,
                         ::testing::Combine(::testing::ValuesIn(kWriteFaults),
                                            ::testing::ValuesIn(kPlaces)),
                         [](const auto& faultAndPlace) {
                           return std::string(std::get<0>(faultAndPlace.param).name) +
                                  std::get<1>(faultAndPlace.param).name;
                         });

// The programs the settings screen starts later keep the usual action of the signal.
TEST_F(SettingsFileTest, SaveLeavesTheFileSizeSignalAsItFoundIt) {
  const int status = InChild(false, [&] {
    const int saved = WriteSettingsFile(At(kFile), DefaultSettings());
    return FileSizeSignalIsDefault() ? saved : kSignalLeftIgnored;
  });
  EXPECT_EQ(status, 0);
}

constexpr int kStoppedAtTheSync = 252;

class StoppedSaveTest : public SavePlaceTest, public ::testing::WithParamInterface<PlaceCase> {};

// A signal that ends the program while the record is on its way to the disk: its handler
// removes the temporary file, and the file holds the old record or the new one, whole.
TEST_P(StoppedSaveTest, LeavesTheOldOrTheNewRecordAndNoTemporaryFile) {
  const Place place = GetParam().place;
  const std::string old = Prepare(place);
  const int status = SaveInChild(place, [] {
    std::signal(SIGSYS, [](int) {
      RemovePendingTempFile();
      _exit(kStoppedAtTheSync);
    });
    return test::InjectSystemCallFault({SYS_fsync, std::nullopt, 0});
  });
  EXPECT_EQ(status, kStoppedAtTheSync) << "no sync, or the save went on";
  if (place == Place::kInPlace) {
    EXPECT_EQ(ReadFile(kPlaceFile), AsText(EncodeSettings(DefaultSettings())));
    EXPECT_EQ(Entries("place"), std::vector<std::string>{kFile});
  } else {
    ExpectUntouched(old);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, StoppedSaveTest, ::testing::ValuesIn(kPlaces), CaseName());

// A temporary file whose process has ended is removed; one of a process still running (the
// save of another node) and names of other forms stay.
TEST_F(SettingsFileTest, SaveRemovesTheTemporaryFilesOfEndedProcessesOnly) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  ASSERT_GT(running, 0);
  const auto tempOf = [](const std::string& file, pid_t pid) {
    return "." + file + "." + std::to_string(pid) + "-0";
  };
  const std::vector<std::string> kept = {tempOf(kFile, running), tempOf("other.cfg", ended),
                                         "." + std::string(kFile) + ".x-0",
                                         "." + std::string(kFile) + "." + std::to_string(ended)};
  for (const std::string& name : kept) WriteFile(name, "kept");
  WriteFile(tempOf(kFile, ended), "left behind");

  const int status = WriteSettingsFile(At(kFile), DefaultSettings());
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  ASSERT_EQ(status, 0);
  std::vector<std::string> expected = kept;
  expected.push_back(kFile);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

// --- LoadSettings and SaveSettings in the current directory.

class SettingsInCurrentDirTest : public SettingsFileTest {
 protected:
  void SetUp() override {
    SettingsFileTest::SetUp();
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
