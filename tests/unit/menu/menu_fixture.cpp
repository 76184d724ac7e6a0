#include "tests/unit/menu/menu_fixture.h"

#include <algorithm>
#include <iterator>

#include "app/main_menu.h"
#include "tests/support/screen_text.h"
#include "ui/menu/menu_internal.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor::test {
namespace {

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

void MenuTest::SetUp() {
  ComponentTest::SetUp();
  MenuKeyReader() = [this] { return NextKey(); };
}

void MenuTest::TearDown() {
  EXPECT_EQ(keys_.size(), 0u) << "keys left unread";
  MenuDispose(menu);
}

void MenuTest::Script(const std::vector<Key>& keys) {
  for (Key key : keys) keys_.push_back({key});
}

void MenuTest::ScriptClick(int col, int row, Key button) {
  keys_.push_back({button, col, row});
}

Key MenuTest::NextKey() {
  reads.push_back({MenuLastCommand(), lastChar, Snapshot(), CursorSave(), Mouse()});
  if (keys_.empty()) {
    ADD_FAILURE() << "the menu read more keys than were scripted";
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

void MenuTest::BuildAppMenu(const std::bitset<256>& selectChars) {
  menu = BuildMainMenu();
  if (menu) menu->selectChars = selectChars;
}

void MenuTest::BuildNestedMenu() {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, PanelLayout::Horizontal, kNoFrameChars, kAppColours, "");
  MenuSetPanelWidth(80);
  AddEntry({" A ", 1, 2, 1, "help A"});
  MenuAddPanel(1, 2, 25, PanelLayout::Vertical, kDefaultFrameChars, kAppColours, "");
  AddEntry({"a1", 1, 1, 11, "help a1"});
  MenuAddPanel(10, 3, 25, PanelLayout::Vertical, kDefaultFrameChars, kAppColours, "");
  AddEntries({{"b1", 1, 1, 21, "help b1"}, {"b2", 2, 1, 22, "help b2"}});
  MenuEndPanel();
  AddEntry({"a2", 2, 1, 12, "help a2"});
  MenuAddPanel(10, 4, 25, PanelLayout::Horizontal, kDefaultFrameChars, kAppColours, "");
  AddEntries({{"x", 1, 1, 31, "help x"}, {"y", 3, 1, 32, "help y"}});
  MenuEndPanel();
  AddEntry({"a3", 3, 1, 13, "help a3"});
  MenuEndPanel();
  AddEntry({" B ", 5, 2, 2, "help B"});
  MenuEndPanel();
  MenuReset(menu.get());
}

std::uint32_t MenuTest::ChooseAndShow() {
  const std::uint32_t key = Choose();
  MenuShow(menu.get());
  return key;
}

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
      if (AttrAt(place.col, place.row) == panel->colours[kMenuHighlightColour]) {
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
