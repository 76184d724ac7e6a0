#include "sys/link_protection.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "sys/file_system.h"
#include "tests/support/file_tree.h"
#include "tests/support/other_users.h"

namespace kor {
namespace {

namespace fs = std::filesystem;
using test::kBoardGroup;
using test::kUserA;
using test::kUserB;
using test::OtherUser;

constexpr uid_t kRoot = 0;
constexpr const char* kOld = "the old bytes";
constexpr std::array<std::uint8_t, 3> kNew = {'n', 'e', 'w'};

std::string NewText() {
  return {kNew.begin(), kNew.end()};
}

// Run with the rules at a given level, or with the kernel's own settings (when the kernel
// is at the level the case needs): then the kernel itself must agree with the rule.
enum class Source : std::uint8_t { kGiven, kKernel };

std::string SourceName(Source source) {
  return source == Source::kGiven ? "Given" : "Kernel";
}

int KernelLevel(int LinkProtection::*setting) {
  SetLinkProtectionSource(nullptr);
  return CurrentLinkProtection().*setting;
}

// Why a case against the kernel itself cannot run here, and how to let it.
std::string KernelMismatch(const char* name, int LinkProtection::*setting, int level) {
  return "the kernel's fs." + std::string(name) + " is " + std::to_string(KernelLevel(setting)) +
         " here and the case needs " + std::to_string(level) + " (as root: sysctl -w fs." + name +
         "=" + std::to_string(level) +
         "); the case ending in Given checks the same rule at that level";
}

struct CaseAndSourceName {
  template <typename Info>
  std::string operator()(const Info& info) const {
    return std::get<0>(info.param).name + SourceName(std::get<1>(info.param));
  }
};

class RuleTest : public test::FileTreeTest {
 protected:
  // The rule at level, given or the kernel's; false when the kernel's is another.
  bool UseSource(Source source, int LinkProtection::*setting, int level) {
    if (source == Source::kKernel) return KernelLevel(setting) == level;
    LinkProtection given{0, 0};
    given.*setting = level;
    SetLinkProtectionSource([given] { return given; });
    return true;
  }
  void TearDown() override {
    SetLinkProtectionSource(nullptr);
    test::FileTreeTest::TearDown();
  }
};

// --- Following links: fs.protected_symlinks.

struct FollowCase {
  const char* name;
  mode_t sharedMode;  // the directory the link lies in, of group kBoardGroup
  uid_t sharedOwner;
  const OtherUser* linkMaker;  // nullptr: root
  int level;
  bool dangling;   // leads to a name not yet in root's closed directory
  bool secondHop;  // reached through root's own link first
  bool followed;
};

void PrintTo(const FollowCase& link, std::ostream* out) {
  *out << link.name;
}

class FollowLinkTest : public RuleTest,
                       public ::testing::WithParamInterface<std::tuple<FollowCase, Source>> {};

// Root's private file behind a link another user planted: the save must not land there, and
// a dangling link must not make a file there.
TEST_P(FollowLinkTest, SaveGoesThroughOnlyTheLinksTheKernelFollows) {
  // Named apart, not bound: lambdas below take them, which clang 14 refuses for bindings.
  const FollowCase& link = std::get<0>(GetParam());
  const Source source = std::get<1>(GetParam());
  if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs a second user";
  if (!UseSource(source, &LinkProtection::symlinks, link.level)) {
    GTEST_SKIP() << KernelMismatch("protected_symlinks", &LinkProtection::symlinks, link.level);
  }
  MakeDir("shared", link.sharedMode, link.sharedOwner, kBoardGroup);
  MakeDir("private", 0700, kRoot, kRoot);
  WriteFile("private/secret.cfg", kOld, 0600, kRoot, kRoot);
  const std::string target = At(link.dangling ? "private/new.cfg" : "private/secret.cfg");
  const std::string planted = At("shared/kortools.cfg");
  const auto plant = [&] { return symlink(target.c_str(), planted.c_str()) == 0 ? 0 : 1; };
  ASSERT_EQ(link.linkMaker ? test::AsUser(*link.linkMaker, plant) : plant(), 0);
  std::string path = planted;
  if (link.secondHop) {
    path = At("kortools.cfg");
    ASSERT_EQ(symlink("shared/kortools.cfg", path.c_str()), 0);
  }
  if (source == Source::kKernel && !link.dangling) {
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info) == 0, link.followed) << "the kernel disagrees";
  }
  const std::vector<std::string> privateBefore = Entries("private");
  const std::vector<std::string> sharedBefore = Entries("shared");

  EXPECT_EQ(LinkRefused(path), !link.followed);
  const int status = ReplaceFile(path, kNew);

  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_EQ(Entries("shared"), sharedBefore);
  if (link.followed) {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(fs::relative(target, dir_).string()), NewText());
  } else {
    EXPECT_EQ(status, 5);
    EXPECT_EQ(ReadFile("private/secret.cfg"), kOld);
    EXPECT_EQ(Entries("private"), privateBefore) << "a file was made behind a refused link";
  }
}

constexpr FollowCase kFollowCases[] = {
    {"PlantedByAnotherUser", 01777, kRoot, &kUserB, 1, false, false, false},
    {"PlantedDangling", 01777, kRoot, &kUserB, 1, true, false, false},
    {"PlantedBehindTheSaversOwnLink", 01777, kRoot, &kUserB, 1, false, true, false},
    {"PlantedWithTheProtectionOff", 01777, kRoot, &kUserB, 0, false, false, true},
    {"PlantedDanglingWithTheProtectionOff", 01777, kRoot, &kUserB, 0, true, false, true},
    {"MadeByTheDirectorysOwner", 01777, kUserA.uid, &kUserA, 1, false, false, true},
    {"MadeByTheOneWhoFollowsIt", 01777, kUserA.uid, nullptr, 1, false, false, true},
    {"InADirectoryThatIsNotSticky", 0777, kRoot, &kUserB, 1, false, false, true},
    {"InAStickyDirectoryOnlyTheGroupWrites", 01775, kRoot, &kUserB, 1, false, false, true},
};

INSTANTIATE_TEST_SUITE_P(Links, FollowLinkTest,
                         ::testing::Combine(::testing::ValuesIn(kFollowCases),
                                            ::testing::Values(Source::kGiven, Source::kKernel)),
                         CaseAndSourceName());

// --- Creating over a file: fs.protected_regular.

struct CreateCase {
  const char* name;
  mode_t sharedMode;  // of group kBoardGroup
  uid_t sharedOwner;
  const OtherUser& fileOwner;
  const OtherUser* saver;  // nullptr: root
  int level;
  bool allowed;
};

void PrintTo(const CreateCase& create, std::ostream* out) {
  *out << create.name;
}

class CreateOverTest : public RuleTest,
                       public ::testing::WithParamInterface<std::tuple<CreateCase, Source>> {};

TEST_P(CreateOverTest, SaveReplacesOnlyWhatTheKernelLetsItCreateOver) {
  const CreateCase& create = std::get<0>(GetParam());
  const Source source = std::get<1>(GetParam());
  if (!test::CanSwitchUsers()) GTEST_SKIP() << "needs a second user";
  if (!UseSource(source, &LinkProtection::regular, create.level)) {
    GTEST_SKIP() << KernelMismatch("protected_regular", &LinkProtection::regular, create.level);
  }
  MakeDir("shared", create.sharedMode, create.sharedOwner, kBoardGroup);
  WriteFile("shared/kortools.cfg", kOld, 0666, create.fileOwner.uid, create.fileOwner.gid);
  const std::string path = At("shared/kortools.cfg");
  const auto save = [&] {
    if (source == Source::kKernel) {
      const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
      if ((fd >= 0) != create.allowed) return 100;  // the kernel disagrees
      if (fd >= 0) close(fd);
    }
    return ReplaceFile(path, kNew);
  };
  const int status = create.saver ? test::AsUser(*create.saver, save) : save();

  EXPECT_EQ(status, create.allowed ? 0 : 5);
  EXPECT_EQ(ReadFile("shared/kortools.cfg"), create.allowed ? NewText() : kOld);
  EXPECT_EQ(StatOf("shared/kortools.cfg").st_uid, create.fileOwner.uid);
  EXPECT_EQ(Entries("shared"), std::vector<std::string>{"kortools.cfg"});
}

constexpr CreateCase kCreateCases[] = {
    {"AnotherUsersFile", 01777, kRoot, kUserB, nullptr, 1, false},
    {"AnotherUsersFileWithTheProtectionOff", 01777, kRoot, kUserB, nullptr, 0, true},
    {"AnotherUsersFileWhereOnlyTheGroupWritesAtLevel1", 01770, kRoot, kUserB, nullptr, 1, true},
    {"AnotherUsersFileWhereOnlyTheGroupWritesAtLevel2", 01770, kRoot, kUserB, nullptr, 2, false},
    {"TheDirectorysOwnersFile", 01777, kUserA.uid, kUserA, nullptr, 2, true},
    {"TheSaversOwnFile", 01777, kRoot, kUserB, &kUserB, 2, true},
    {"AnotherUsersFileInADirectoryThatIsNotSticky", 0777, kRoot, kUserB, nullptr, 2, true},
};

INSTANTIATE_TEST_SUITE_P(Files, CreateOverTest,
                         ::testing::Combine(::testing::ValuesIn(kCreateCases),
                                            ::testing::Values(Source::kGiven, Source::kKernel)),
                         CaseAndSourceName());

TEST(LinkProtectionSourceTest, TheSystemsOwnSettingsComeBack) {
  SetLinkProtectionSource([] { return LinkProtection{2, 2}; });
  EXPECT_EQ(CurrentLinkProtection().symlinks, 2);
  SetLinkProtectionSource(nullptr);
  for (const char* name : {"protected_symlinks", "protected_regular"}) {
    std::ifstream in(std::string("/proc/sys/fs/") + name);
    int level = 1;
    in >> level;
    const LinkProtection current = CurrentLinkProtection();
    EXPECT_EQ(name == std::string("protected_symlinks") ? current.symlinks : current.regular, level)
        << name;
  }
}

}  // namespace
}  // namespace kor
