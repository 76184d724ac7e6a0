#include "app/full_screen.h"

#include "app/product.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

constexpr Rect kWholeScreen{1, 1, kScreenCols, kScreenRows};

void PaintBackground() {
  TextWindowSet(kWholeScreen);
  TextAttrSet(MapAttr(0x10));
  TextWindowClear();
  for (int row : {1, 3, 24}) ScreenWriteRepeat(1, row, 0xCD, kScreenCols, MapAttr(0x0F));
  WriteCentred(11, kProductTitle, MapAttr(0x17));
  WriteCentred(12, kProductSubtitle, MapAttr(0x17));
  WriteCentred(13, kMakerCredit1, MapAttr(0x17));
  WriteCentred(14, kMakerCredit2, MapAttr(0x17));
}

}  // namespace

bool RunFullScreen() {
  if (!ScreenEnterFullScreen()) return false;
  const auto saved = ScreenSaveRect(kWholeScreen);
  const CursorState cursor = CursorSave();
  const Rect textWindow = TextWindow();
  const Attr textAttr = TextAttr();
  CursorSetShape(CursorShape::Hidden);
  PaintBackground();
  while (ReadKey() != kKeyEsc) {
  }
  if (saved) ScreenRestoreRect(kWholeScreen, *saved);
  CursorRestore(cursor);
  TextWindowSet(textWindow);
  TextAttrSet(textAttr);
  ScreenLeaveFullScreen();
  return true;
}

}  // namespace kor
