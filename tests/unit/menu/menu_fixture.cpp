#include "tests/unit/menu/menu_fixture.h"

#include <algorithm>
#include <iterator>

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

struct BarEntry {
  EntryRow entry;
  std::vector<EntryRow> pullDown;
};

const std::vector<BarEntry>& AppMenuRows() {
  static const std::vector<BarEntry> rows = {
      {{" File ", 2, 2, 50, "Setup, About, Shell, Exit"},
       {{"Setup", 1, 5, 33, "Setup KorTools"},
        {"About", 2, 1, 20, "About KorUtils"},
        {"Shell Alt-S", 3, 1, 28, "Shell to DOS. Use EXIT to return from shell."},
        {"Exit  Alt-Q", 4, 1, 27, "Exit KorUtils"}}},
      {{" KorUtils ", 9, 2, 51, "Nodify, KorEd, Dirax, Phrasely, KorMenu"},
       {{"Nodify", 1, 1, 24, "Nodify Korvan nodes"},
        {"KorEd", 2, 1, 21, "Korvan user editor"},
        {"Phrasely", 3, 1, 22, "Korvan language editor"},
        {"KorMenu", 4, 4, 23, "Korvan menu editor"},
        {"Dirax", 5, 1, 25, "Korvan file editor"},
        {"KorFile", 6, 2, 17, "Korvan file base utility"},
        {"RostPack", 7, 1, 19, "Korvan user base compactor"},
        {"Logon", 8, 3, 30, "Local logon to Korvan"}}},
      {{" Mail ", 20, 2, 52, "Pack, Unpack"},
       {{"KorMail  -scan", 1, 11, 13, "Scan message base for waiting echomail"},
        {"KorMail  -toss", 2, 11, 14, "Toss echomail into message base"},
        {"KorNet -export", 3, 9, 15, "Export netmail from message base"},
        {"KorNet -import", 4, 9, 16, "Import netmail into message base"},
        {"BasePak", 5, 1, 18, "Korvan message base compactor"},
        {"KorLink", 6, 4, 29, "Korvan reply linker"}}},
  };
  return rows;
}

void AddEntry(const EntryRow& row) {
  MenuAddEntry(row.label, row.pos, row.hot, row.key, row.help);
}

void AddEntries(std::initializer_list<EntryRow> rows) {
  for (const EntryRow& row : rows) AddEntry(row);
}

}  // namespace

void MenuTest::SetUp() {
  ScreenInit(&backend);
  WindowsInit();
  KeyTablesInit();
  MenuInit();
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
  menu = MenuCreate(selectChars, nullptr);
  MenuAddPanel(1, 2, 25, LayoutHorizontal, kNoFrameChars, kAppColours, " KorTools v1.00 ");
  MenuSetPanelWidth(80);
  for (const BarEntry& bar : AppMenuRows()) {
    AddEntry(bar.entry);
    MenuAddPanel(bar.entry.pos, 3, 25, LayoutVertical, kPullDownFrame, kAppColours, "");
    for (const EntryRow& row : bar.pullDown) AddEntry(row);
    MenuEndPanel();
  }
  MenuEndPanel();
  MenuReset(menu.get());
}

void MenuTest::BuildNestedMenu() {
  menu = MenuCreate({}, nullptr);
  MenuAddPanel(1, 1, 25, LayoutHorizontal, kNoFrameChars, kAppColours, "");
  MenuSetPanelWidth(80);
  AddEntry({" A ", 1, 2, 1, "help A"});
  MenuAddPanel(1, 2, 25, LayoutVertical, kDefaultFrameChars, kAppColours, "");
  AddEntry({"a1", 1, 1, 11, "help a1"});
  MenuAddPanel(10, 3, 25, LayoutVertical, kDefaultFrameChars, kAppColours, "");
  AddEntries({{"b1", 1, 1, 21, "help b1"}, {"b2", 2, 1, 22, "help b2"}});
  MenuEndPanel();
  AddEntry({"a2", 2, 1, 12, "help a2"});
  MenuAddPanel(10, 4, 25, LayoutHorizontal, kDefaultFrameChars, kAppColours, "");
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

std::vector<Cell> Snapshot() {
  const auto cells = ScreenCells();
  return {cells.begin(), cells.end()};
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace kor::test
