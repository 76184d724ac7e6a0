#include "app/about_box.h"

#include <memory>
#include <string>

#include "product/product.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

using enum Colour;

constexpr Attr kBoxAttr = MakeAttr(Black, LightGray);
constexpr Attr kFrameAttr = MakeAttr(White, LightGray);
constexpr Attr kCreditAttr = MakeAttr(Yellow, LightGray);

struct AboutModule {
  std::unique_ptr<FramedWindow> aboutWindow;
} aboutBoxModule;

}  // namespace

void ShowAbout(std::string_view name, std::string_view version, std::string_view date) {
  WindowDefaults().shadow = true;
  if (!WindowMake(aboutBoxModule.aboutWindow, {.area = {16, 9, 65, 21},
                                               .framed = true,
                                               .clearOnShow = true,
                                               .keepContents = false,
                                               .windowAttr = kBoxAttr,
                                               .frameAttr = kFrameAttr,
                                               .headerAttr = kFrameAttr,
                                               .header = " About "})) {
    return;
  }
  WindowShow(aboutBoxModule.aboutWindow.get());
  CursorSetShape(CursorShape::Hidden);
  // Line n of the interior is screen row 9 + n, centred between columns 17 and 64.
  WriteCentred(2, std::string(name) + std::string(version), MapAttr(kBoxAttr));
  WriteCentred(3, kProductSubtitle, MapAttr(kBoxAttr));
  WriteCentred(4, kMakerCredit1, MapAttr(kBoxAttr));
  WriteCentred(5, kMakerCredit2, MapAttr(kBoxAttr));
  WriteCentred(7, kFamilyCredit, MapAttr(MakeAttr(LightCyan, LightGray)));
  WriteCentred(8, std::string("Compiler : ") + kCompilerName, MapAttr(kCreditAttr));
  WriteCentred(9, std::string("Compile Date : ") + std::string(date), MapAttr(kCreditAttr));
}

void CloseAbout() {
  WindowRemove(aboutBoxModule.aboutWindow);
}

}  // namespace kor
