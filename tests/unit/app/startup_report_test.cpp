#include "app/startup_report.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

constexpr const char* kLoaderPrompt = "\xFE Loading overlay manager -> ";

// An init of 0 is a good start and any other value in the table stops the program. expandedMemory
// matters only after a good start, so the failing rows leave it at 0.
struct LoaderCase {
  std::int16_t init;
  std::int16_t expandedMemory;
  bool goesOn;
  std::string console;
};

using StartupReportTest = test::ComponentTest;

TEST_F(StartupReportTest, EveryLoaderResultHasItsText) {
  const std::string p = kLoaderPrompt;
  // Start codes without a text of their own, such as -3 and 7, share the general error. Unlisted
  // memory results, -7 and 3, add nothing: the prompt then stands alone, without a line end.
  const LoaderCase cases[] = {
      {-1, 0, false, p + "FATAL ERROR - program has no overlays\r\n"},
      {-2, 0, false, p + "FATAL ERROR - overlay file not found\r\n"},
      {-3, 0, false, p + "unknown overlay error\r\n"},
      {7, 0, false, p + "unknown overlay error\r\n"},
      {0, 0, true, p + "using EMS\r\n"},
      {0, -4, true, p + "overlay file I/O error\r\n"},
      {0, -5, true, p + "using disk - EMS driver not installed\r\n"},
      {0, -6, true, p + "using disk - not enough EMS memory\r\n"},
      {0, -7, true, p},
      {0, 3, true, p},
  };
  // Each case gets its own backend, so the console text compared is from that case alone.
  for (const LoaderCase& c : cases) {
    test::MemoryBackend console;
    ScreenInit(&console);
    int emsAsked = 0;
    const OverlayLoader loader{[&](std::string_view file) -> std::int16_t {
                                 EXPECT_EQ(file, "kortools.exe");
                                 return c.init;
                               },
                               [&]() -> std::int16_t {
                                 ++emsAsked;
                                 return c.expandedMemory;
                               }};
    EXPECT_EQ(ReportOverlayLoader(loader), c.goesOn) << c.console;
    EXPECT_EQ(console.Console(), c.console);
    EXPECT_EQ(emsAsked, c.goesOn ? 1 : 0) << "expanded memory is only asked after a good start";
    EXPECT_EQ(console.ConsoleAttrs().front(), 0x0F) << "the report is bright white";
    EXPECT_EQ(TextAttr(), NormalAttr()) << "the normal attribute comes back";
  }
}

// Gives the same text as the table row with 0 and -5.
TEST_F(StartupReportTest, ThisPlatformReportsNoExpandedMemoryAndGoesOn) {
  EXPECT_TRUE(ReportOverlayLoader(PlatformOverlayLoader()));
  EXPECT_EQ(backend.Console(),
            std::string(kLoaderPrompt) + "using disk - EMS driver not installed\r\n");
}

TEST_F(StartupReportTest, FarewellIsBrightWhiteOnItsOwnLineThenTheNormalAttribute) {
  SayFarewell();
  EXPECT_EQ(backend.Console(), "\xFE Normal termination - thanks for using KorTools v1.00\r\n");
  EXPECT_EQ(backend.ConsoleAttrs().front(), 0x0F);
  EXPECT_EQ(TextAttr(), NormalAttr());
}

}  // namespace
}  // namespace kor
