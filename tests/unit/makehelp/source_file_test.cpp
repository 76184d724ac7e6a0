#include "makehelp/source_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/temp_dir.h"

namespace kor {
namespace {

class SourceFileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_.Path() / name).string(); }

  test::TempDir dir_;
};

TEST_F(SourceFileTest, ReadingTakesTheWholeFileAndRefusesADirectory) {
  const std::string big(200000, 'x');
  ASSERT_TRUE(dir_.WriteFile("big.txt", big));
  std::string bytes, error;
  ASSERT_TRUE(ReadWholeFile(Path("big.txt"), bytes, error)) << error;
  EXPECT_EQ(bytes, big);
  EXPECT_FALSE(ReadWholeFile(dir_.Path().string(), bytes, error));
  EXPECT_NE(error.find("directory"), std::string::npos) << error;
}

TEST_F(SourceFileTest, APipeIsReadToItsEnd) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string text = "@topic 1 From a pipe\n";
  ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fds[1]);
  std::string bytes, error;
  EXPECT_TRUE(ReadWholeFile("/dev/fd/" + std::to_string(fds[0]), bytes, error)) << error;
  close(fds[0]);
  EXPECT_EQ(bytes, text);
}

}  // namespace
}  // namespace kor
