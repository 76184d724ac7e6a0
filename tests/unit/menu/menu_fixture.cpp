#include "tests/unit/menu/menu_fixture.h"

#include <algorithm>
#include <iterator>

#include "tests/support/screen_text.h"
#include "ui/menu/menu_internal.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor::test {
namespace {

// One MenuAddEntry call as a row of data, in the order of its parameters.
struct EntryRow {
  const char* label;
  std::uint8_t pos;
  std::uint8_t hot;
  std::uint32_t key;
  const char* help;
};

void AddEntry(const EntryRow& row) {
  MenuAddEntry(row.label, row.pos, row.hot, row.key, row.help);
}

void AddEntries(std::initializer_list<EntryRow> rows) {
  for (const EntryRow& row : rows) AddEntry(row);
}

}  // namespace

// A panel keeps its rectangle twice, in itself and in its window, and the two must agree after
// every change of size.
void ExpectSpan(const MenuPanel& panel, Span span) {
  EXPECT_EQ(panel.x1, span.x1);
  EXPECT_EQ(panel.y1, span.y1);
  EXPECT_EQ(panel.x2, span.x2);
  EXPECT_EQ(panel.y2, span.y2);
  EXPECT_EQ(panel.window.x1, span.x1);
  EXPECT_EQ(panel.window.y1, span.y1);
  EXPECT_EQ(panel.window.x2, span.x2);
  EXPECT_EQ(panel.window.y2, span.y2);
}

// Follows the next links from the first entry, so the result is the linked order, whatever the
// display positions say.
std::vector<std::string> Labels(const MenuPanel& panel) {
  std::vector<std::string> labels;
  for (const MenuEntry* entry = panel.first.get(); entry; entry = entry->next.get()) {
    labels.push_back(entry->label);
  }
  return labels;
}

// Turns a row-by-row cell index into 1-based coordinates: index 0 is column 1, row 1, and index
// kScreenCols is column 1, row 2. The loop runs over a, so b must have at least as many cells.
std::vector<std::pair<int, int>> Changed(const std::vector<Cell>& a, const std::vector<Cell>& b) {
  std::vector<std::pair<int, int>> changed;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) {
      changed.emplace_back(static_cast<int>(i % kScreenCols) + 1,
                           static_cast<int>(i / kScreenCols) + 1);
    }
  }
  return changed;
}

bool Inside(const Rect& rect, int col, int row) {
  return col >= rect.x1 && col <= rect.x2 && row >= rect.y1 && row <= rect.y2;
}

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}

// Runs the base set-up first, then makes NextKey the source of the menu's keys for this test.
void MenuTest::SetUp() {
  ComponentTest::SetUp();
  MenuKeyReader() = [this] { return NextKey(); };
}

void MenuTest::TearDown() {
  // Leftover keys mean that the choice ended sooner than the script intended, which would
  // otherwise go unnoticed.
  EXPECT_EQ(keys_.size(), 0u) << "keys left unread";
  MenuDispose(menu);
}

// Appends to the queue, so several calls before one choice form a single sequence.
void MenuTest::Script(const std::vector<Key>& keys) {
  for (Key key : keys) keys_.push_back({key});
}

// The column must not be 0, since NextKey takes that as the mark of a plain key and leaves the
// mouse event alone.
void MenuTest::ScriptClick(int col, int row, Key button) {
  keys_.push_back({button, col, row});
}

Key MenuTest::NextKey() {
  // Recorded before the key is taken, so that each entry holds what the loop had finished drawing
  // while it waited.
  reads.push_back({MenuLastCommand(), lastChar, Snapshot(), CursorSave(), Mouse()});
  if (keys_.empty()) {
    ADD_FAILURE() << "the menu read more keys than were scripted";
    // Alt-Q ends the choice, so a script that is too short fails the test instead of looping for
    // ever.
    return kAltQ;
  }
  const ScriptedKey next = keys_.front();
  keys_.pop_front();
  if (next.col != 0) {
    Mouse().eventCol = next.col;
    Mouse().eventRow = next.row;
  }
  return next.key;
}

// The order of calls makes the nesting: a panel hangs on the entry added just before it, and
// MenuEndPanel returns to the parent, where the next entry follows. The four panels therefore need
// four MenuEndPanel calls.
void MenuTest::BuildNestedMenu() {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, PanelLayout::Horizontal, kNoFrameChars, kTestColours, "");
  MenuSetPanelWidth(80);
  AddEntry({" A ", 1, 2, 1, "help A"});
  MenuAddPanel(1, 2, 25, PanelLayout::Vertical, kDefaultFrameChars, kTestColours, "");
  AddEntry({"a1", 1, 1, 11, "help a1"});
  MenuAddPanel(10, 3, 25, PanelLayout::Vertical, kDefaultFrameChars, kTestColours, "");
  AddEntries({{"b1", 1, 1, 21, "help b1"}, {"b2", 2, 1, 22, "help b2"}});
  MenuEndPanel();
  AddEntry({"a2", 2, 1, 12, "help a2"});
  MenuAddPanel(10, 4, 25, PanelLayout::Horizontal, kDefaultFrameChars, kTestColours, "");
  AddEntries({{"x", 1, 1, 31, "help x"}, {"y", 3, 1, 32, "help y"}});
  MenuEndPanel();
  AddEntry({"a3", 3, 1, 13, "help a3"});
  MenuEndPanel();
  AddEntry({" B ", 5, 2, 2, "help B"});
  MenuEndPanel();
  MenuReset(menu.get());
}

void MenuTest::ExpectMove(const MoveCase& c) {
  Script(c.setup);
  Script({kAltQ});
  ChooseAndShow();
  ASSERT_EQ(Path(), c.start);
  Script(c.keys);
  Script({kAltQ});
  Choose();
  EXPECT_EQ(MenuLastCommand(), MenuCmd::Quit);
  EXPECT_EQ(Path(), c.expected);
}

// The choice must be over before MenuShow runs. Its key is saved first and returned unchanged.
std::uint32_t MenuTest::ChooseAndShow() {
  const std::uint32_t key = Choose();
  MenuShow(menu.get());
  return key;
}

// The index must name an existing entry that has a pull-down, as both pointers are followed
// without a check.
MenuPanel& MenuTest::PullDown(int index) const {
  MenuEntry* entry = Bar().first.get();
  for (int i = 0; i < index; ++i) entry = entry->next.get();
  return *entry->child;
}

std::string MenuTest::Path() const {
  std::vector<const MenuPanel*> open(menu->levels.begin(), menu->levels.end());
  std::reverse(open.begin(), open.end());
  std::string path;
  const MenuPanel* below = nullptr;
  for (const MenuPanel* panel : open) {
    if (!path.empty()) path += '/';
    if (below && below->current->child.get() != panel) path += '^';
    const MenuEntry* highlighted = nullptr;
    int count = 0;
    for (const MenuEntry* entry = panel->first.get(); entry; entry = entry->next.get()) {
      const MenuEntryPlace place = MenuPlaceEntry(*panel, *entry);
      if (AttrAt(place.col, place.row) == panel->colours.highlight) {
        highlighted = entry;
        ++count;
      }
    }
    if (count != 1) {
      path += '?';
    } else {
      if (highlighted != panel->current) path += '!';
      path += Trimmed(highlighted->label);
    }
    below = panel;
  }
  return path;
}

}  // namespace kor::test
