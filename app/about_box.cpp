#include "app/about_box.h"

#include <memory>
#include <string>

#include "app/product.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

struct AboutModule {
  std::unique_ptr<FramedWindow> aboutWindow;
} state;

}  // namespace

void ShowAbout(std::string_view name, std::string_view version, std::string_view date) {
  WindowDefaults().shadow = true;
  if (!WindowMake(state.aboutWindow, 16, 9, 65, 21, true, true, false, 0x70, 0x7F, 0x7F,
                  " About ")) {
    return;
  }
  WindowShow(state.aboutWindow.get());
  CursorSetShape(CursorShape::Hidden);
  // Line n of the interior is screen row 9 + n, centred between columns 17 and 64.
  WriteCentred(2, std::string(name) + std::string(version), MapAttr(0x70));
  WriteCentred(3, kProductSubtitle, MapAttr(0x70));
  WriteCentred(4, kMakerCredit1, MapAttr(0x70));
  WriteCentred(5, kMakerCredit2, MapAttr(0x70));
  WriteCentred(7, kFamilyCredit, MapAttr(0x7B));
  WriteCentred(8, std::string("Compiler : ") + kCompilerName, MapAttr(0x7E));
  WriteCentred(9, std::string("Compile Date : ") + std::string(date), MapAttr(0x7E));
}

void CloseAbout() { WindowRemove(state.aboutWindow); }

}  // namespace kor
