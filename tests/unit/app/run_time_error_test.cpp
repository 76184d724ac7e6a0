#include "app/run_time_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

// Console output goes to stderr too, marked with the state it was written in, so that a death
// test can read the report after the process has ended.
class EchoingBackend : public test::MemoryBackend {
 public:
  void ConsoleOut(std::string_view text, Attr attr, Attr normal) override {
    MemoryBackend::ConsoleOut(text, attr, normal);
    const bool plainConsole = !FullScreen() && attr == normal;
    std::fprintf(stderr, "%s:%.*s", plainConsole ? "console" : "wrong state",
                 static_cast<int>(text.size()), text.data());
  }
};

class RunTimeErrorTest : public ::testing::Test {
 protected:
  void SetUp() override { test::StartComponents(backend_); }
  void TearDown() override { ScreenInit(nullptr); }
  EchoingBackend backend_;
};

// From the full screen in another colour, as a failed save in the setup screen stops it.
TEST_F(RunTimeErrorTest, LeavesTheFullScreenWritesOneLineAndEndsWithTheNumber) {
  const struct {
    int code;
    std::string meaning;  // as a regular expression
  } cases[] = {
      {100, "Disk read error \\(file too short\\)"},
      {101, "Disk write error \\(disk full\\)"},
      {5, "Access denied"},
      {2, "File not found"},
      {199, "Unexpected operating system error"},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(entry.code);
    ASSERT_TRUE(ScreenEnterFullScreen());
    TextAttrSet(0x1F);
    EXPECT_EXIT(StopOnFileError(entry.code, "kortools.cfg"), ::testing::ExitedWithCode(entry.code),
                "^console:\xFE Run-time error " + std::to_string(entry.code) +
                    " on kortools\\.cfg: " + entry.meaning + "console:\r\n$");
  }
}

}  // namespace
}  // namespace kor
