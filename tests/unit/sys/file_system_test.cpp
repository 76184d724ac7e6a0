#include "sys/file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/special_files.h"

namespace kor {
namespace {

namespace fs = std::filesystem;

class OpenRegularFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "kortools-open-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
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

}  // namespace
}  // namespace kor
