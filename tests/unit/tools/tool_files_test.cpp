/*
 * Checks how ReplaceFile treats what already stands at the path: a file keeps its mode, a link
 * stays a link, a device stays a device, and a new file follows the umask. ReadWholeFile is
 * checked on a large file and on a directory.
 */
#include "tools/tool_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/e2e/temp_dir.h"

namespace kor {
namespace {

namespace fs = std::filesystem;

class ToolFilesTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }

  e2e::TempDir dir_;
};

TEST_F(ToolFilesTest, ReplacingKeepsTheModeAndLeavesNoTemporaryFile) {
  // 0640 differs from the 0644 expected of a new file below, so a replacement that took the
  // default mode would show.
  ASSERT_TRUE(dir_.WriteFile("help.hlp", "old contents", fs::perms(0640)));
  std::string error;
  ASSERT_TRUE(ReplaceFile(Path("help.hlp"), "new", error)) << error;
  EXPECT_EQ(dir_.ReadFile("help.hlp"), "new");
  EXPECT_EQ(fs::status(Path("help.hlp")).permissions(), fs::perms(0640));
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"help.hlp"});
}

TEST_F(ToolFilesTest, ALinkIsFollowedToItsFile) {
  ASSERT_TRUE(dir_.WriteFile("real.hlp", "old"));
  // The relative target is resolved from the directory of the link, not from the working directory
  // of the test.
  fs::create_symlink("real.hlp", dir_.Path() / "link.hlp");
  std::string error;
  ASSERT_TRUE(ReplaceFile(Path("link.hlp"), "new", error)) << error;
  EXPECT_TRUE(fs::is_symlink(dir_.Path() / "link.hlp"));
  EXPECT_EQ(dir_.ReadFile("real.hlp"), "new");
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"link.hlp", "real.hlp"}));
}

TEST_F(ToolFilesTest, ANewFileGetsTheUsualMode) {
  // The umask belongs to the whole process. With 022, the usual 0666 becomes 0644.
  const mode_t mask = umask(022);
  std::string error;
  const bool written = ReplaceFile(Path("new.hlp"), "bytes", error);
  // Restored before the ASSERT, which would leave the test early and keep the changed mask for
  // later tests.
  umask(mask);
  ASSERT_TRUE(written) << error;
  EXPECT_EQ(fs::status(Path("new.hlp")).permissions(), fs::perms(0644));
}

TEST_F(ToolFilesTest, ADeviceIsWrittenInPlace) {
  std::string error;
  EXPECT_TRUE(ReplaceFile("/dev/null", "bytes", error)) << error;
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ToolFilesTest, ReadingTakesTheWholeFileAndRefusesADirectory) {
  const std::string big(200000, 'x');
  ASSERT_TRUE(dir_.WriteFile("big.txt", big));
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(Path("big.txt"), bytes, error)) << error;
  EXPECT_EQ(bytes, big);
  EXPECT_FALSE(ReadWholeFile(dir_.Path().string(), bytes, error));
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

}  // namespace
}  // namespace kor
