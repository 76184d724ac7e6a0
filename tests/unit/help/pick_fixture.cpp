#include "tests/unit/help/pick_fixture.h"

#include "tests/support/screen_text.h"
#include "ui/screen/key_table.h"

namespace kor::test {

void PickListTest::SetUp() {
  ComponentTest::SetUp();
  PickKeyReader() = [this] { return NextKey(); };
  items = [this](std::uint16_t n) {
    provided.push_back(n);
    if (n <= texts.size()) return texts[n - 1U];
    return "Item " + std::to_string(n);
  };
}

void PickListTest::TearDown() {
  EXPECT_EQ(keys_.Left(), 0u) << "keys left unread";
  if (WindowIsShown(window.get())) WindowHideTop();
}

void PickListTest::MakeWindow(int left, int top, int width, int height, bool framed, bool show) {
  const int edge = framed ? 1 : 0;
  ASSERT_TRUE(WindowMake(
      window, {.area = {left - edge, top - edge, left + width - 1 + edge, top + height - 1 + edge},
               .framed = framed,
               .windowAttr = 0x17,
               .frameAttr = kWindowFrameAttr,
               .headerAttr = 0x1F,
               .header = ""}));
  ASSERT_EQ(window->inner, (Rect{left, top, left + width - 1, top + height - 1}));
  if (show) {
    ASSERT_TRUE(WindowShow(window.get()));
  }
}

void PickListTest::Run(std::uint16_t count, std::uint16_t startChoice, std::uint16_t startRow,
                       bool eraseOnExit) {
  choice = startChoice;
  firstRow = startRow;
  RunPickList(window.get(), items, count, kColours, eraseOnExit, choice, firstRow);
}

Key PickListTest::NextKey() {
  // The state is recorded before the key is taken, so reads[i] shows the effect of the first i
  // keys. Clearing provided afterwards leaves each record only the items requested since the read
  // before it.
  reads.push_back({Snapshot(), CursorSave(), BreakCheck(), provided});
  provided.clear();
  return keys_.Next();
}

std::vector<std::string> PickListTest::Rows() const {
  std::vector<std::string> rows;
  for (int row = Inner().y1; row <= Inner().y2; ++row) {
    rows.push_back(Trimmed(RowText(row, Inner().x1, Inner().x2)));
  }
  return rows;
}

int PickListTest::HighlightedRow() const {
  int found = 0;
  for (int row = Inner().y1; row <= Inner().y2; ++row) {
    if (AttrAt(Inner().x1, row) != kCurrentAttr) continue;
    // A second highlighted row gives 0, the same result as no highlight.
    if (found != 0) return 0;
    found = row - Inner().y1 + 1;
  }
  return found;
}

std::vector<int> ChangedRows(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  std::vector<int> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int col = 1; col <= kScreenCols; ++col) {
      const auto i = static_cast<std::size_t>((row - 1) * kScreenCols + col - 1);
      if (!(a[i] == b[i])) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

}  // namespace kor::test
