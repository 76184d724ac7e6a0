#include "sys/file_system.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/file_tree.h"
#include "tests/support/other_users.h"
#include "tests/support/special_files.h"
#include "tests/support/system_call_fault.h"
#include "tests/support/system_call_trap.h"
#include "tests/support/temp_dir.h"

namespace kor {
namespace {

namespace fs = std::filesystem;

class OpenRegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir_.empty()); }

  const test::TempDir temp_{fs::perms::owner_all};
  const fs::path& dir_ = temp_.Path();
};

// Whatever the mode, a FIFO with no writer or reader neither blocks the open nor is taken,
// and a device is not read.
TEST_F(OpenRegularFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
  ASSERT_TRUE(test::MakeSpecialFile(dir_ / "fifo", test::SpecialFile::kFifo));
  const bool device = test::MakeSpecialFile(dir_ / "zero", test::SpecialFile::kZeroDevice);
  const test::Watchdog watchdog;
  for (const int flags : {O_RDONLY, O_WRONLY, O_RDWR}) {
    for (const char* name : {"fifo", "zero"}) {
      if (!device && name == std::string("zero")) continue;
      SCOPED_TRACE(testing::Message() << name << " " << flags);
      int fd = -1;
      EXPECT_EQ(OpenRegularFile((dir_ / name).string(), flags, fd), 2);
      EXPECT_EQ(fd, -1);
    }
  }
}

// The descriptor of a regular file reads as any other: blocking, at its start.
TEST_F(OpenRegularFileTest, OpensARegularFileForOrdinaryReading) {
  const fs::path file = dir_ / "file";
  { std::ofstream(file) << "bytes"; }
  int fd = -1;
  ASSERT_EQ(OpenRegularFile(file.string(), O_RDONLY, fd), 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
  char bytes[5] = {};
  EXPECT_EQ(read(fd, bytes, sizeof bytes), 5);
  EXPECT_EQ(std::string(bytes, 5), "bytes");
  close(fd);
}

// --- Saves that keep the file: its owner, group, ACL, attributes and links.

using test::kBoardGroup;
using test::kUserA;
using test::kUserB;
using test::OtherUser;

constexpr const char* kOld = "the old record";
constexpr std::array<std::uint8_t, 10> kNew = {'t', 'h', 'e', ' ', 'n', 'e', 'w', 'o', 'n', 'e'};
constexpr const char* kAclName = "system.posix_acl_access";

std::string NewText() {
  return {kNew.begin(), kNew.end()};
}

// Runs body as saver, or in this process when there is none (root, the test's own user).
int SaveAs(const OtherUser* saver, const std::function<int()>& body) {
  return saver ? test::AsUser(*saver, body) : body();
}

// An access ACL as the kernel keeps it in its attribute: a version, then entries of tag,
// permissions and id, in the order of their tags.
std::string AclBytes(std::initializer_list<std::array<std::uint32_t, 3>> entries) {
  const auto put = [](std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
  };
  std::string bytes;
  put(bytes, 2, 4);
  for (const auto& [tag, permissions, id] : entries) {
    put(bytes, tag, 2);
    put(bytes, permissions, 2);
    put(bytes, id, 4);
  }
  return bytes;
}

constexpr std::uint32_t kUserObj = 0x01, kUserTag = 0x02, kGroupObj = 0x04, kMaskTag = 0x10,
                        kOtherTag = 0x20, kNoId = 0xFFFFFFFF;

// owner rw, the user uid rw, group r, others nothing: a 0640 file that one more user may
// write. Its mode then shows the mask as the group's bits: 0660.
std::string AclGrantingWriteTo(uid_t uid) {
  return AclBytes({{kUserObj, 6, kNoId},
                   {kUserTag, 6, uid},
                   {kGroupObj, 4, kNoId},
                   {kMaskTag, 6, kNoId},
                   {kOtherTag, 0, kNoId}});
}

std::optional<std::string> Attribute(const std::string& path, const char* name) {
  std::string value(4096, '\0');
  const ssize_t size = lgetxattr(path.c_str(), name, value.data(), value.size());
  if (size < 0) return std::nullopt;
  value.resize(static_cast<std::size_t>(size));
  return value;
}

bool SetAttribute(const std::string& path, const char* name, const std::string& value) {
  return lsetxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

class KeepTheFileTest : public test::FileTreeTest {
 protected:
  static constexpr const char* kFile = "board/kortools.cfg";

  void ExpectSavedOver(const struct stat& before, bool replaced) const {
    const struct stat after = StatOf(kFile);
    EXPECT_EQ(ReadFile(kFile), NewText());
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_ino != before.st_ino, replaced)
        << (replaced ? "written in place" : "replaced");
    EXPECT_EQ(Entries("board"), std::vector<std::string>{"kortools.cfg"});
  }
};

struct SaverCase {
  const char* name;
  const OtherUser* saver;  // nullptr: root
  bool replaced;           // else written in place
};

void PrintTo(const SaverCase& saver, std::ostream* out) {
  *out << saver.name;
}

constexpr OtherUser kOwnerOutsideTheGroup = {kUserA.uid, kUserA.gid, std::nullopt};

class SaveByAnotherUserTest : public KeepTheFileTest,
                              public ::testing::WithParamInterface<SaverCase> {};

// A node's file of user A and the board's group: whoever saves, A can still start the program
// on it, and the group keeps writing it.
TEST_P(SaveByAnotherUserTest, KeepsOwnerGroupAndModeAndLetsTheOwnerReadIt) {
  if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs a second user";
  MakeDir("board", 0775, kUserA.uid, kBoardGroup);
  WriteFile(kFile, kOld, 0664, kUserA.uid, kBoardGroup);
  const struct stat before = StatOf(kFile);
  const std::string path = At(kFile);
  EXPECT_EQ(SaveAs(GetParam().saver, [&] { return ReplaceFile(path, kNew); }), 0);
  ExpectSavedOver(before, GetParam().replaced);
  const int ownerReads = test::AsUser(kUserA, [&] {
    std::array<std::uint8_t, kNew.size()> record{};
    return ReadRecord(path, record);
  });
  EXPECT_EQ(ownerReads, 0);
}

INSTANTIATE_TEST_SUITE_P(Savers, SaveByAnotherUserTest,
                         ::testing::Values(SaverCase{"AnotherMemberOfTheGroup", &kUserB, false},
                                           SaverCase{"TheOwner", &kUserA, true},
                                           SaverCase{"TheOwnerOutsideTheFilesGroup",
                                                     &kOwnerOutsideTheGroup, false},
                                           SaverCase{"Root", nullptr, true}),
                         test::CaseName());

class SaveWithAnAclTest : public KeepTheFileTest,
                          public ::testing::WithParamInterface<SaverCase> {};

// The ACL and the mode (whose group bits are the ACL's mask) stay as they were, and the user
// the ACL lets in can save again.
TEST_P(SaveWithAnAclTest, KeepsTheAclAndTheMode) {
  if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs a second user";
  MakeDir("board", 0775, kUserA.uid, kBoardGroup);
  WriteFile(kFile, kOld, 0640, kUserA.uid, kUserA.gid);
  if (!SetAttribute(At(kFile), kAclName, AclGrantingWriteTo(kUserB.uid))) {
    GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
  }
  const struct stat before = StatOf(kFile);
  ASSERT_EQ(before.st_mode & 07777, 0660u);
  const std::optional<std::string> acl = Attribute(At(kFile), kAclName);
  const std::string path = At(kFile);
  EXPECT_EQ(SaveAs(GetParam().saver, [&] { return ReplaceFile(path, kNew); }), 0);
  ExpectSavedOver(before, GetParam().replaced);
  EXPECT_EQ(Attribute(path, kAclName), acl) << "the ACL was lost or changed";
  EXPECT_EQ(test::AsUser(kUserB, [&] { return ReplaceFile(path, kNew); }), 0);
}

INSTANTIATE_TEST_SUITE_P(Savers, SaveWithAnAclTest,
                         ::testing::Values(SaverCase{"TheUserTheAclLetsIn", &kUserB, false},
                                           SaverCase{"TheOwner", &kUserA, true},
                                           SaverCase{"Root", nullptr, true}),
                         test::CaseName());

// A new file takes the directory's default ACL; the file it replaces had none, so neither
// has the saved one.
TEST_F(KeepTheFileTest, ReplacedFileGetsNoAclItDidNotHave) {
  MakeDir("board", 0755);
  WriteFile(kFile, kOld, 0644);
  const std::string defaults = AclBytes({{kUserObj, 7, kNoId},
                                         {kUserTag, 7, kUserB.uid},
                                         {kGroupObj, 5, kNoId},
                                         {kMaskTag, 7, kNoId},
                                         {kOtherTag, 5, kNoId}});
  if (!SetAttribute(At("board"), "system.posix_acl_default", defaults)) {
    GTEST_SKIP() << "no ACLs here: " << std::strerror(errno);
  }
  const struct stat before = StatOf(kFile);
  ASSERT_EQ(ReplaceFile(At(kFile), kNew), 0);
  ExpectSavedOver(before, true);
  EXPECT_EQ(Attribute(At(kFile), kAclName), std::nullopt);
}

TEST_F(KeepTheFileTest, ReplacedFileKeepsItsExtendedAttributes) {
  MakeDir("board", 0755);
  WriteFile(kFile, kOld, 0644);
  if (!SetAttribute(At(kFile), "user.node", "7")) {
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  }
  const struct stat before = StatOf(kFile);
  ASSERT_EQ(ReplaceFile(At(kFile), kNew), 0);
  ExpectSavedOver(before, true);
  EXPECT_EQ(Attribute(At(kFile), "user.node"), "7");
}

// Where an attribute cannot be given to a new file, the old one is written in place.
TEST_F(KeepTheFileTest, AttributeThatCannotBeCarriedOverMakesTheSaveWriteInPlace) {
  MakeDir("board", 0755);
  WriteFile(kFile, kOld, 0644);
  if (!SetAttribute(At(kFile), "user.node", "7")) {
    GTEST_SKIP() << "no user attributes here: " << std::strerror(errno);
  }
  const struct stat before = StatOf(kFile);
  const std::string path = At(kFile);
  const int status = test::InChild([&] {
    if (!test::InjectSystemCallFault({SYS_fsetxattr, std::nullopt, EPERM})) return 254;
    return ReplaceFile(path, kNew);
  });
  EXPECT_EQ(status, 0);
  ExpectSavedOver(before, false);
  EXPECT_EQ(Attribute(path, "user.node"), "7");
}

// Nodes that share one file through hard links all see the save.
TEST_F(KeepTheFileTest, HardLinkedFileIsWrittenInPlaceForEveryName) {
  MakeDir("board", 0755);
  MakeDir("node2", 0755);
  WriteFile(kFile, kOld, 0644);
  ASSERT_EQ(link(At(kFile).c_str(), At("node2/kortools.cfg").c_str()), 0);
  const struct stat before = StatOf(kFile);
  ASSERT_EQ(ReplaceFile(At(kFile), kNew), 0);
  ExpectSavedOver(before, false);
  EXPECT_EQ(ReadFile("node2/kortools.cfg"), NewText());
  EXPECT_EQ(StatOf("node2/kortools.cfg").st_ino, before.st_ino);
  EXPECT_EQ(StatOf(kFile).st_nlink, 2u);
}

// No write bit for anyone: read-only for root too, neither opened for writing nor replaced.
TEST_F(KeepTheFileTest, FileNoOneMayWriteIsRefusedWhoeverAsks) {
  MakeDir("board", 0755);
  for (const mode_t mode : {0444u, 0400u, 0555u, 0000u}) {
    SCOPED_TRACE(testing::Message() << std::oct << mode);
    WriteFile(kFile, kOld, mode);
    std::array<std::uint8_t, 3> record{};
    EXPECT_EQ(ReadRecord(At(kFile), record), 5);
    EXPECT_EQ(ReplaceFile(At(kFile), kNew), 5);
    EXPECT_EQ(StatOf(kFile).st_mode & 07777, mode);
    ASSERT_EQ(chmod(At(kFile).c_str(), 0644), 0);
    EXPECT_EQ(ReadFile(kFile), kOld);
    EXPECT_EQ(Entries("board"), std::vector<std::string>{"kortools.cfg"});
  }
}

// --- The directory synced after the rename.

// What the trapped fsync calls saw, for the child that makes them.
struct SyncWatch {
  char target[PATH_MAX] = {};
  volatile std::sig_atomic_t directorySyncs = 0;
  volatile std::sig_atomic_t beforeTheName = 0;  // the name did not yet lead to the new bytes
} syncWatch;

long WatchSync(long fd) {
  struct stat info {};
  if (fstat(static_cast<int>(fd), &info) != 0) return -EBADF;
  if (!S_ISDIR(info.st_mode)) return 0;
  syncWatch.directorySyncs = 1;
  char bytes[kNew.size() + 1] = {};
  const int target = open(syncWatch.target, O_RDONLY | O_CLOEXEC);
  const ssize_t count = target < 0 ? -1 : read(target, bytes, sizeof bytes);
  if (target >= 0) close(target);
  if (count != static_cast<ssize_t>(kNew.size()) || std::memcmp(bytes, kNew.data(), kNew.size())) {
    syncWatch.beforeTheName = 1;
  }
  return 0;
}

constexpr int kNoDirectorySync = 1;
constexpr int kSyncedBeforeTheRename = 2;
constexpr int kNoTrap = 254;

TEST_F(KeepTheFileTest, DirectoryIsSyncedOnceTheNewNameIsInPlace) {
  MakeDir("board", 0755);
  for (const bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "replaced" : "new");
    std::error_code ignored;
    std::filesystem::remove(dir_ / kFile, ignored);
    if (exists) WriteFile(kFile, kOld, 0644);
    const std::string path = At(kFile);
    const int status = test::InChild([&] {
      std::strncpy(syncWatch.target, path.c_str(), sizeof syncWatch.target - 1);
      if (!test::TrapSystemCall(SYS_fsync, WatchSync)) return kNoTrap;
      if (ReplaceFile(path, kNew) != 0) return 3;
      if (syncWatch.directorySyncs == 0) return kNoDirectorySync;
      return syncWatch.beforeTheName != 0 ? kSyncedBeforeTheRename : 0;
    });
    if (status == kNoTrap) GTEST_SKIP() << "system calls cannot be trapped here";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(kFile), NewText());
  }
}

}  // namespace
}  // namespace kor
