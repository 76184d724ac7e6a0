#include "app/startup_report.h"

#include <string_view>

#include "product/product.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

constexpr int kBrightWhite = 15;

std::string_view LoaderFailureText(int result) {
  switch (result) {
    case -1:
      return "FATAL ERROR - program has no overlays";
    case -2:
      return "FATAL ERROR - overlay file not found";
    default:
      return "unknown overlay error";
  }
}

std::string_view ExpandedMemoryText(int result) {
  switch (result) {
    case 0:
      return "using EMS";
    case -4:
      return "overlay file I/O error";
    case -5:
      return "using disk - EMS driver not installed";
    case -6:
      return "using disk - not enough EMS memory";
    default:
      return {};
  }
}

}  // namespace

bool ReportOverlayLoader(const OverlayLoader& loader) {
  TextColourSet(kBrightWhite);
  ConsoleWrite("\xFE Loading overlay manager -> ");
  if (const int result = loader.init("kortools.exe"); result != 0) {
    ConsoleWrite(LoaderFailureText(result));
    ConsoleLineBreak();
    TextAttrSet(NormalAttr());
    return false;
  }
  // This result only selects the text and never the return value: -5, for example, prints that the
  // disk is used and the program still goes on.
  if (const std::string_view text = ExpandedMemoryText(loader.useExpandedMemory()); !text.empty()) {
    ConsoleWrite(text);
    ConsoleLineBreak();
  }
  TextAttrSet(NormalAttr());
  return true;
}

void SayFarewell() {
  TextColourSet(kBrightWhite);
  ConsoleWrite(kFarewellLine);
  ConsoleLineBreak();
  TextAttrSet(NormalAttr());
}

}  // namespace kor
