// kortools.cfg at start: a file it cannot read in full stops the program on the console
// before the full screen; any file of at least one record, or a directory of that name, lets
// it run. Neither case touches the file. At F10: what is not a regular file, a missing
// directory or a file size limit stop the program with the error number, and leave what was
// there as it was.
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/harness/kortools_screen.h"
#include "tests/e2e/harness/screen_checks.h"
#include "tests/e2e/menu_fixture.h"
#include "tests/support/other_users.h"
#include "tests/support/settings_record.h"
#include "tests/support/special_files.h"
#include "tests/support/system_call_pause.h"

namespace kor::e2e {
namespace {

constexpr const char* kSettingsFile = "kortools.cfg";
constexpr std::size_t kRecordSize = test::CfgRecord::kSize;

// A record that reads as valid: a saver delay of 3 minutes, every counted string empty.
std::string ValidRecord(std::size_t size) {
  test::CfgRecord record(std::string(size, '\0'));
  record.SetMinutes(3);
  return record.Bytes();
}

class SettingsFileTest : public TerminalTest {
 protected:
  // A row after the loader line with the file's name and the error number.
  bool ReportsError(const std::string& number) const {
    for (int row = 2; row <= kTermRows; ++row) {
      const std::string text = term_.Screen().RowText(row);
      if (text.find(kSettingsFile) != std::string::npos && text.find(number) != std::string::npos) {
        return true;
      }
    }
    return false;
  }
};

struct RejectedFile {
  const char* name;
  std::string bytes;
  std::filesystem::perms perms;
  bool unprivileged;  // root may open a read-only file for writing
  int exitCode;
};

class RejectedSettingsTest : public SettingsFileTest,
                             public ::testing::WithParamInterface<RejectedFile> {};

TEST_P(RejectedSettingsTest, StopsOnTheConsoleWithTheErrorNumber) {
  const RejectedFile& file = GetParam();
  ASSERT_TRUE(dir_.WriteFile(kSettingsFile, file.bytes, file.perms));
  ProgramOptions options = Options();
  options.unprivileged = file.unprivileged;
  ASSERT_TRUE(term_.Start(options));

  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, file.exitCode);
  EXPECT_FALSE(term_.Screen().AltScreenEverOn()) << "the full screen was taken";
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), kLoaderLine);
  EXPECT_TRUE(ReportsError(std::to_string(file.exitCode)))
      << "no line names " << kSettingsFile << " and " << file.exitCode;
  EXPECT_FALSE(ShowsLine(term_.Screen(), kFarewellLine));
  EXPECT_EQ(dir_.ReadFile(kSettingsFile), file.bytes) << "the file was changed";
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{kSettingsFile});
}

constexpr auto kReadWrite = std::filesystem::perms(0644);

INSTANTIATE_TEST_SUITE_P(
    Files, RejectedSettingsTest,
    ::testing::Values(
        RejectedFile{"Empty", "", kReadWrite, false, 100},
        RejectedFile{"HundredBytes", ValidRecord(100), kReadWrite, false, 100},
        RejectedFile{"OneByteShort", ValidRecord(kRecordSize - 1), kReadWrite, false, 100},
        RejectedFile{"ReadOnly", ValidRecord(kRecordSize), std::filesystem::perms(0444), true, 5}),
    CaseName());

// Another user's link in a sticky directory everyone writes, to root's own file in a closed
// directory: with the kernel's protection on, root's start refuses it as a file that cannot
// be read, rather than reading through it or taking it for a missing file.
TEST_F(SettingsFileTest, ALinkAnotherUserPlantedStopsRootsStartWith5) {
  if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs root, to be a second user";
  std::ifstream setting("/proc/sys/fs/protected_symlinks");
  int level = 1;
  setting >> level;
  if (level == 0) {
    GTEST_SKIP() << "the kernel's fs.protected_symlinks is 0 here, and the program applies the "
                    "kernel's own setting (as root: sysctl -w fs.protected_symlinks=1)";
  }
  const std::filesystem::path shared = dir_.Path() / "shared";
  const std::filesystem::path secret = dir_.Path() / "private" / "secret.cfg";
  std::filesystem::create_directory(shared);
  std::filesystem::permissions(shared, std::filesystem::perms(01777));
  std::filesystem::create_directory(secret.parent_path());
  std::filesystem::permissions(secret.parent_path(), std::filesystem::perms(0700));
  const std::string bytes = ValidRecord(kRecordSize);
  ASSERT_TRUE(dir_.WriteFile("private/secret.cfg", bytes, std::filesystem::perms(0600)));
  const std::string planted = (shared / kSettingsFile).string();
  ASSERT_EQ(test::AsUser(test::kUserB,
                         [&] { return symlink(secret.c_str(), planted.c_str()) == 0 ? 0 : 1; }),
            0);
  ProgramOptions options = Options();
  options.dir = shared;
  ASSERT_TRUE(term_.Start(options));

  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, 5);
  EXPECT_FALSE(term_.Screen().AltScreenEverOn()) << "the full screen was taken";
  EXPECT_TRUE(ReportsError("5")) << "no line names " << kSettingsFile << " and 5";
  EXPECT_EQ(dir_.ReadFile("private/secret.cfg"), bytes);
  EXPECT_TRUE(std::filesystem::is_symlink(planted));
}

struct AcceptedFile {
  const char* name;
  std::string bytes;
  bool directory;
};

class AcceptedSettingsTest : public SettingsFileTest,
                             public ::testing::WithParamInterface<AcceptedFile> {};

TEST_P(AcceptedSettingsTest, RunsAndLeavesTheFileAsItWas) {
  const AcceptedFile& file = GetParam();
  if (file.directory) {
    ASSERT_TRUE(std::filesystem::create_directory(dir_.Path() / kSettingsFile));
  } else {
    ASSERT_TRUE(dir_.WriteFile(kSettingsFile, file.bytes));
  }
  ASSERT_TRUE(term_.Start(Options()));
  ASSERT_TRUE(term_.WaitFor(BackgroundShown)) << "the background never appeared";
  ASSERT_TRUE(term_.Send("\x1b"));

  const ExitStatus status = term_.WaitForExit();
  EXPECT_TRUE(status.ended);
  EXPECT_EQ(status.code, 0);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 1), kLoaderLine);
  EXPECT_EQ(TrimmedRow(term_.Screen(), 2), kFarewellLine);
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{kSettingsFile});
  if (!file.directory) {
    EXPECT_EQ(dir_.ReadFile(kSettingsFile), file.bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, AcceptedSettingsTest,
    ::testing::Values(AcceptedFile{"OneRecord", ValidRecord(kRecordSize), false},
                      AcceptedFile{"FourHundredBytes", ValidRecord(400), false},
                      AcceptedFile{"DirectoryOfThatName", "", true}),
    CaseName());

// --- Saving with F10 from the setup screen, over what cannot take the record.

constexpr Keystroke kF10{static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))};

class SaveTest : public MenuTest {
 protected:
  // The setup screen over the menu, showing the saver delay the program started with.
  ::testing::AssertionResult OpenSetup(const ProgramOptions& options, int saverMinutes) {
    if (auto started = StartAtTheBar(options); !started) return started;
    if (auto opened = OpenFromTheBar(FilePullDown()); !opened) return opened;
    Press(Char(U'p'));
    return ScreenShows({TextAt(12, 8, "Screen saver   : " + std::to_string(saverMinutes))});
  }

  // A node directory holding a record with a saver delay of 4 minutes, writable or not for
  // the program, which is to run in it; the record as written.
  std::string PrepareNode(bool inPlace, ProgramOptions& options) {
    std::string record = ValidRecord(kRecordSize);
    record[0] = 4;
    EXPECT_TRUE(std::filesystem::create_directory(NodeDir()));
    EXPECT_TRUE(dir_.WriteFile("node/kortools.cfg", record, std::filesystem::perms(0666)));
    std::filesystem::permissions(
        NodeDir(), inPlace ? std::filesystem::perms(0555) : std::filesystem::perms::all);
    options.dir = NodeDir();
    options.unprivileged = inPlace;
    return record;
  }

  // What the node directory holds once the program has ended; it is made writable again.
  std::vector<std::string> NodeEntries() const {
    std::filesystem::permissions(NodeDir(), std::filesystem::perms::all);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(NodeDir())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path NodeDir() const { return dir_.Path() / "node"; }

  // Types a saver delay of 7 minutes over the 4 shown.
  ::testing::AssertionResult TypeSeven() {
    Press(Char(U'7'));
    return ScreenShows({TextAt(29, 8, "7  ")});
  }

  // F10 stops the program with the report of the failed save on the console it found.
  void ExpectSaveStops(int code, const std::string& text) {
    ASSERT_TRUE(Press(kF10));
    const ExitStatus status = term_.WaitForExit();
    EXPECT_TRUE(status.ended);
    EXPECT_EQ(status.code, code);
    EXPECT_TRUE(ScreenShows(
        {AltScreenIs(false), RowIs(1, std::string(kLoaderLine)),
         RowIs(2, "\u25A0 Run-time error " + std::to_string(code) + " on kortools.cfg: " + text)}));
  }
};

// kortools.cfg names no file: a FIFO (which would block the start), a device (which would
// give zeros) or a link into a directory that does not exist. The program starts with the
// defaults and F10 refuses to write there, leaving whatever it is as it was.
struct NotAFile {
  const char* name;
  std::function<bool(const std::filesystem::path& dir)> make;  // false: cannot be made here
  int code;
  const char* text;
};

void PrintTo(const NotAFile& notAFile, std::ostream* out) {
  *out << notAFile.name;
}

class SaveOverNotAFileTest : public SaveTest, public ::testing::WithParamInterface<NotAFile> {};

TEST_P(SaveOverNotAFileTest, StartsWithTheDefaultsAndF10Refuses) {
  const NotAFile& notAFile = GetParam();
  if (!notAFile.make(dir_.Path())) GTEST_SKIP() << "cannot be made here";
  const auto type = std::filesystem::symlink_status(dir_.Path() / kSettingsFile).type();
  const std::vector<std::string> before = dir_.Entries();
  ASSERT_TRUE(OpenSetup(Options(), 3));
  ExpectSaveStops(notAFile.code, notAFile.text);
  EXPECT_EQ(std::filesystem::symlink_status(dir_.Path() / kSettingsFile).type(), type);
  EXPECT_EQ(dir_.Entries(), before);
}

bool SpecialSettingsFile(const std::filesystem::path& dir, test::SpecialFile kind) {
  return test::MakeSpecialFile(dir / kSettingsFile, kind);
}

bool LinkedSettingsFile(const std::filesystem::path& dir, const char* target) {
  std::error_code error;
  std::filesystem::create_symlink(target, dir / kSettingsFile, error);
  return !error;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SaveOverNotAFileTest,
    ::testing::Values(NotAFile{"Fifo",
                               [](const std::filesystem::path& dir) {
                                 return SpecialSettingsFile(dir, test::SpecialFile::kFifo);
                               },
                               5, "Access denied"},
                      NotAFile{"Device",
                               [](const std::filesystem::path& dir) {
                                 return SpecialSettingsFile(dir, test::SpecialFile::kZeroDevice);
                               },
                               5, "Access denied"},
                      NotAFile{"LinkIntoAMissingDirectory",
                               [](const std::filesystem::path& dir) {
                                 return LinkedSettingsFile(dir, "nodir/target.cfg");
                               },
                               3, "Path not found"}),
    CaseName());

// A file size limit below one record: the write fails as on a full disk, the old record stays
// whole, written in place too, and no temporary file is left.
struct SizeLimitCase {
  const char* name;
  bool inPlace;  // in a directory the program may not add to
};

void PrintTo(const SizeLimitCase& limit, std::ostream* out) {
  *out << limit.name;
}

class SaveOverTheSizeLimitTest : public SaveTest,
                                 public ::testing::WithParamInterface<SizeLimitCase> {};

TEST_P(SaveOverTheSizeLimitTest, StopsWith101AndKeepsTheOldRecord) {
  ProgramOptions options = Options();
  const std::string record = PrepareNode(GetParam().inPlace, options);
  options.fileSizeLimit = 100;
  ASSERT_TRUE(OpenSetup(options, 4));
  ASSERT_TRUE(TypeSeven());
  ExpectSaveStops(101, "Disk write error (disk full)");
  EXPECT_EQ(NodeEntries(), std::vector<std::string>{kSettingsFile});
  EXPECT_EQ(dir_.ReadFile("node/kortools.cfg"), record);
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"node"}));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveOverTheSizeLimitTest,
                         ::testing::Values(SizeLimitCase{"Replaced", false},
                                           SizeLimitCase{"InPlace", true}),
                         CaseName());

// A signal that ends the program while the record is on its way to the disk (the program is
// held in its sync): the old record or the new one is there whole, and no temporary file is.
struct StoppedSaveCase {
  const char* name;
  int signal;
  bool inPlace;  // in a directory the program may not add to
};

void PrintTo(const StoppedSaveCase& stopped, std::ostream* out) {
  *out << stopped.name;
}

class StoppedSaveTest : public SaveTest, public ::testing::WithParamInterface<StoppedSaveCase> {};

TEST_P(StoppedSaveTest, LeavesAWholeRecordAndNoTemporaryFile) {
  const StoppedSaveCase& stopped = GetParam();
  ProgramOptions options = Options();
  const std::string record = PrepareNode(stopped.inPlace, options);
  test::SystemCallPause pause(SYS_fsync);
  options.pause = &pause;
  ASSERT_TRUE(OpenSetup(options, 4));
  ASSERT_TRUE(TypeSeven());
  ASSERT_TRUE(Press(kF10));
  ASSERT_TRUE(pause.WaitForTheCall(kPatience)) << "the save never reached its sync";
  ASSERT_TRUE(term_.Signal(stopped.signal));

  const ExitStatus status = term_.WaitForExit();
  EXPECT_EQ(status.signal, stopped.signal);
  EXPECT_TRUE(ScreenShows({AltScreenIs(false)}));
  EXPECT_EQ(NodeEntries(), std::vector<std::string>{kSettingsFile});
  std::string saved = record;
  saved[0] = 7;
  EXPECT_EQ(dir_.ReadFile("node/kortools.cfg"), stopped.inPlace ? saved : record);
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedSaveTest,
                         ::testing::Values(StoppedSaveCase{"TerminateWhileReplacing", SIGTERM,
                                                           false},
                                           StoppedSaveCase{"HangupWhileReplacing", SIGHUP, false},
                                           StoppedSaveCase{"InterruptInPlace", SIGINT, true}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
