#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "sys/fatal_cleanup.h"
#include "sys/file_system.h"
#include "sys/temp_file.h"
#include "tests/support/case_name.h"
#include "tests/support/file_tree.h"
#include "tests/support/other_users.h"
#include "tests/support/permission_overrides.h"
#include "tests/support/special_files.h"
#include "tests/support/system_call_fault.h"

// The safe replacement of a file: modes, owners and links kept, what is no regular file refused,
// the file written in place where it may not be replaced, and a save that fails or is stopped
// halfway leaving the old bytes or the new ones whole.
namespace kor {
namespace {

namespace fs = std::filesystem;
using test::CaseName;
using test::Garbage;
using test::MakeSpecialFile;
using test::SpecialFile;

constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;
constexpr int kChildSetupFailed = 254;
constexpr const char* kFile = "kortools.cfg";
constexpr std::size_t kRecordSize = 374;

// What every save here writes: one settings record's worth, every byte unlike its neighbours.
constexpr auto kRecord = [] {
  std::array<std::uint8_t, kRecordSize> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return bytes;
}();

bool RunningAsRoot() {
  return geteuid() == 0;
}

std::string AsText(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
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

class ReplaceFileTest : public test::FileTreeTest {
 protected:
  mode_t ModeOf(const std::string& name) const {
    struct stat info {};
    return stat(At(name).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
};

TEST_F(ReplaceFileTest, SaveKeepsThePermissionBitsWhateverTheUmask) {
  const UmaskScope umaskScope(022);
  const mode_t modes[] = {0600, 0640, 0604, 0666, 0777};
  for (const mode_t mode : modes) {
    SCOPED_TRACE(mode);
    WriteFile(kFile, Garbage(kRecordSize), mode);
    ASSERT_EQ(ReplaceFile(At(kFile), kRecord), 0);
    EXPECT_EQ(ModeOf(kFile), mode);
  }
}

TEST_F(ReplaceFileTest, NewFileGetsTheModeCreatWouldGive) {
  const mode_t masks[] = {022, 027, 0};
  for (const mode_t mask : masks) {
    SCOPED_TRACE(mask);
    const UmaskScope umaskScope(mask);
    std::error_code ignored;
    fs::remove(dir_ / kFile, ignored);
    ASSERT_EQ(ReplaceFile(At(kFile), kRecord), 0);
    EXPECT_EQ(ModeOf(kFile), 0666 & ~mask);
  }
}

TEST_F(ReplaceFileTest, SaveKeepsTheOwnerWhereItMay) {
  if (!RunningAsRoot()) GTEST_SKIP() << "only root may give a file away";
  WriteFile(kFile, Garbage(kRecordSize));
  ASSERT_EQ(chown(At(kFile).c_str(), kNobodyUser, kNobodyGroup), 0);
  ASSERT_EQ(ReplaceFile(At(kFile), kRecord), 0);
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

class LinkedReplaceTest : public ReplaceFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedReplaceTest, SaveWritesThroughTheLinks) {
  const LinkCase& link = GetParam();
  MakeDir("real", 0755);
  if (link.targetExists) WriteFile(link.target, Garbage(400), 0640);
  for (const auto& [name, pointsTo] : link.links) {
    const std::string resolved = pointsTo == "@absolute" ? At(link.target) : pointsTo;
    fs::create_symlink(resolved, dir_ / name);
  }
  const std::vector<std::string> before = Entries();
  const std::vector<std::string> beforeReal = Entries("real");

  ASSERT_EQ(ReplaceFile(At(kFile), kRecord), 0);

  EXPECT_EQ(ReadFile(link.target), AsText(kRecord));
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
    Links, LinkedReplaceTest,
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

TEST_F(ReplaceFileTest, SymlinkLoopIsRefused) {
  fs::create_symlink("b.cfg", dir_ / kFile);
  fs::create_symlink(kFile, dir_ / "b.cfg");
  EXPECT_EQ(ReplaceFile(At(kFile), kRecord), 3);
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

class SaveOverNotAFileTest : public ReplaceFileTest,
                             public ::testing::WithParamInterface<NotAFileCase> {};

TEST_P(SaveOverNotAFileTest, IsRefusedWithAccessDenied) {
  const NotAFileCase& notAFile = GetParam();
  if (!notAFile.make(dir_)) GTEST_SKIP() << "cannot be made here";
  const fs::file_type type = fs::symlink_status(dir_ / notAFile.node).type();
  const std::vector<std::string> before = Entries();
  const test::Watchdog watchdog;
  EXPECT_EQ(ReplaceFile(At(kFile), kRecord), 5);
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
TEST_F(ReplaceFileTest, SaveWhereTheDirectoryIsMissingGivesPathNotFound) {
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
    EXPECT_EQ(ReplaceFile(At(entry.path), kRecord), 3);
    EXPECT_EQ(Entries(), before);
  }
}

// Without the right to add a file to the directory, the writable file is written in place.
TEST_F(ReplaceFileTest, SaveInAReadOnlyDirectoryWritesInPlace) {
  MakeDir("ro", 0777);
  WriteFile("ro/kortools.cfg", Garbage(400), 0666);
  ASSERT_EQ(chmod(At("ro").c_str(), 0555), 0);
  const int status =
      test::InChild(true, [&] { return ReplaceFile(At("ro/kortools.cfg"), kRecord); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile("ro/kortools.cfg"), AsText(kRecord));
  EXPECT_EQ(ModeOf("ro/kortools.cfg"), 0666);
}

// In another user's sticky directory no one else may rename over that user's file, but may
// write into it.
TEST_F(ReplaceFileTest, SaveWritesInPlaceWhereTheFileMayNotBeReplaced) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs a file of another user";
  MakeDir("sticky", 01777);
  WriteFile("sticky/kortools.cfg", Garbage(400), 0666);
  for (const char* name : {"sticky", "sticky/kortools.cfg"}) {
    ASSERT_EQ(chown(At(name).c_str(), kNobodyUser, kNobodyGroup), 0);
  }
  const int status =
      test::InChild(true, [&] { return ReplaceFile(At("sticky/kortools.cfg"), kRecord); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ReadFile("sticky/kortools.cfg"), AsText(kRecord));
  EXPECT_EQ(Entries("sticky"), std::vector<std::string>{kFile});
}

TEST_F(ReplaceFileTest, SaveWithoutTheRightToWriteGivesAccessDeniedAndChangesNothing) {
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
    const int status =
        test::InChild(true, [&] { return ReplaceFile(At("locked/kortools.cfg"), kRecord); });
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

class SavePlaceTest : public ReplaceFileTest {
 protected:
  static constexpr const char* kPlaceFile = "place/kortools.cfg";

  // The old record, or an empty string for a new file.
  std::string Prepare(Place place) {
    MakeDir("place", 0777);
    if (place == Place::kNewFile) return {};
    const std::string old = Garbage(kRecordSize + 26);
    WriteFile(kPlaceFile, old, 0666);
    if (place == Place::kInPlace) {
      EXPECT_EQ(chmod(At("place").c_str(), 0555), 0);
    }
    return old;
  }

  // The save, in a child that body prepares first; what the child returned.
  int SaveInChild(Place place, const std::function<bool()>& body) const {
    return test::InChild(place == Place::kInPlace, [&] {
      if (!body()) return kChildSetupFailed;
      return ReplaceFile(At(kPlaceFile), kRecord);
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
                                       {"OneByteShort", kRecordSize - 1, 0, 101},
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
           test::InjectSystemCallFault({SYS_write, kRecordSize, fault.writeErrno});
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
TEST_F(ReplaceFileTest, SaveLeavesTheFileSizeSignalAsItFoundIt) {
  const int status = test::InChild(false, [&] {
    const int saved = ReplaceFile(At(kFile), kRecord);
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
      RunFatalCleanups();
      _exit(kStoppedAtTheSync);
    });
    return test::InjectSystemCallFault({SYS_fsync, std::nullopt, 0});
  });
  EXPECT_EQ(status, kStoppedAtTheSync) << "no sync, or the save went on";
  if (place == Place::kInPlace) {
    EXPECT_EQ(ReadFile(kPlaceFile), AsText(kRecord));
    EXPECT_EQ(Entries("place"), std::vector<std::string>{kFile});
  } else {
    ExpectUntouched(old);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, StoppedSaveTest, ::testing::ValuesIn(kPlaces), CaseName());

// A temporary file whose process has ended is removed; one of a process still running (the
// save of another node) and names of other forms stay.
TEST_F(ReplaceFileTest, SaveRemovesTheTemporaryFilesOfEndedProcessesOnly) {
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

  const int status = ReplaceFile(At(kFile), kRecord);
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  ASSERT_EQ(status, 0);
  std::vector<std::string> expected = kept;
  expected.push_back(kFile);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Entries(), expected);
}

}  // namespace
}  // namespace kor
