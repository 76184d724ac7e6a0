// kortools.cfg at start: a file it cannot read in full stops the program on the console
// before the full screen; any file of at least one record, or a directory of that name, lets
// it run. Neither case touches the file.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/kortools_screen.h"
#include "tests/e2e/screen_checks.h"

namespace kor::e2e {
namespace {

constexpr const char* kSettingsFile = "kortools.cfg";
constexpr std::size_t kRecordSize = 374;

// A record that reads as valid: a saver delay of 3 minutes, every counted string empty.
std::string ValidRecord(std::size_t size) {
  std::string bytes(size, '\0');
  bytes[0] = 3;
  return bytes;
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

}  // namespace
}  // namespace kor::e2e
