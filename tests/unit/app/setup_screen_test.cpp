#include "app/setup_screen.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/settings.h"
#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/support/screen_text.h"
#include "tests/support/temp_dir.h"
#include "ui/entry/entry_edit.h"
#include "ui/entry/entry_screen.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

namespace fs = std::filesystem;

constexpr Key kF10 = FunctionKey(10);

class SetupScreenTest : public test::ComponentTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    old_ = fs::current_path();
    fs::current_path(dir_);
    ComponentTest::SetUp();
    settings = DefaultSettings();
    // What each key read found on row 25 and in the current field's first cell.
    EntryKeyReader() = [this] {
      promptLines.push_back(test::RowText(25, 1, 52));
      return ReadKey();
    };
  }
  void TearDown() override {
    fs::current_path(old_);
    EXPECT_EQ(backend.StarvedReads(), 0);
  }
  void Edit(std::initializer_list<Key> keys) {
    backend.PushKeys(keys);
    EditSetup();
    EXPECT_EQ(backend.PendingKeys(), 0u);
  }
  static std::vector<Key> Text(const std::string& text) { return {text.begin(), text.end()}; }
  void EditTyping(const std::vector<std::vector<Key>>& parts) {
    for (const auto& part : parts) {
      for (Key key : part) backend.PushKeys({key});
    }
    EditSetup();
    EXPECT_EQ(backend.PendingKeys(), 0u);
  }

  std::vector<std::string> promptLines;
  const test::TempDir temp_{fs::perms::owner_all};
  const fs::path& dir_ = temp_.Path();
  fs::path old_;
};

// The keys change nine fields: the minutes, the time picture and seven lines of switches.
TEST_F(SetupScreenTest, EscapeAfterChangingEveryFieldLeavesTheSettingsAsTheyWere) {
  const ToolsSettings before = settings;
  std::vector<std::vector<Key>> keys = {{'7', kKeyTab}, {'h', kKeyTab}};
  for (int i = 0; i < 7; ++i) keys.push_back({'z', kKeyTab});
  keys.push_back({kKeyEsc});
  EditTyping(keys);
  EXPECT_EQ(settings, before);
  EXPECT_FALSE(fs::exists("kortools.cfg"));
}

TEST_F(SetupScreenTest, SaveWithoutAChangeStillWritesTheFile) {
  Edit({kF10});
  ASSERT_TRUE(fs::exists("kortools.cfg"));
  EXPECT_EQ(fs::file_size("kortools.cfg"), kSettingsRecordSize);
  ToolsSettings read;
  ASSERT_EQ(ReadSettingsFile("kortools.cfg", read), 0);
  EXPECT_EQ(read, settings);
}

// The form opens with 3 minutes, so typing 5 must give 5 and not 35 or 53.
TEST_F(SetupScreenTest, FirstDigitReplacesTheMinutesAndTheValueIsKept) {
  Edit({'5', kF10});
  EXPECT_EQ(settings.saverMinutes, 5);
}

// Ctrl-Home empties the field first, so the result holds typed characters only: x, the full stop
// and Q are refused.
TEST_F(SetupScreenTest, TimePictureTakesOnlyItsTenCharacters) {
  EditTyping({{kKeyTab, kKeyCtrlHome}, Text("x.hh:mmQ ss"), {kF10}});
  EXPECT_EQ(CountedText(settings.timePicture), "hh:mm ss");
}

// The text is already cut at the first key read, so opening the form shortens it, not saving.
TEST_F(SetupScreenTest, ATwelveCharacterPictureIsCutToElevenInTheSettings) {
  SetCountedText(settings.timePicture, "hh:mm:ss tee");
  std::string whileShown;
  EntryKeyReader() = [&] {
    whileShown = CountedText(settings.timePicture);
    return ReadKey();
  };
  Edit({kF10});
  EXPECT_EQ(whileShown, "hh:mm:ss te");
  EXPECT_EQ(CountedText(settings.timePicture), "hh:mm:ss te");
}

// Three moves and Esc make four reads. The compared text is 52 columns wide, so a shorter prompt
// must also blank out the end of a longer one.
TEST_F(SetupScreenTest, PromptLineFollowsTheField) {
  EditTyping({{kKeyDown, kKeyDown, kKeyDown, kKeyEsc}});
  ASSERT_EQ(promptLines.size(), 4u);
  EXPECT_EQ(promptLines[0], "Enter screen save time in minutes [0 to disable]    ");
  EXPECT_EQ(promptLines[1], "Enter time picture [eg Hh:mm:sste for 10:32:23pm]   ");
  EXPECT_EQ(promptLines[2], "Additional command line switches for KorMail scanner");
  EXPECT_EQ(promptLines[3], "Additional command line switches for KorMail tosser ");
  EXPECT_EQ(test::AttrAt(1, 25), 0x0F);
}

// The reader overwrites its sample at each read, so the one compared is from the Esc read, after
// the second Tab has left the picture.
TEST_F(SetupScreenTest, LeavingTheTimePictureWipesTheClock) {
  ScreenWrite(70, 2, "10:32:23pm ", 0x0A);
  std::string wiped;
  EntryKeyReader() = [&] {
    wiped = test::RowText(2, 70, 80);
    return ReadKey();
  };
  Edit({kKeyTab, kKeyTab, kKeyEsc});
  EXPECT_EQ(wiped, std::string(11, ' '));
}

// The 9 typed after PgDn lands in the minutes, which shows where the cursor went.
TEST_F(SetupScreenTest, PageKeysStoreTheFieldAndGoBackToTheMinutes) {
  EditTyping({{kKeyTab, kKeyTab}, Text("-x"), {kKeyPgDn}, {'9', kF10}});
  EXPECT_EQ(CountedText(settings.utilitySwitches[0]), "-x");
  EXPECT_EQ(settings.saverMinutes, 9);
}

TEST_F(SetupScreenTest, TheFormIsDrawnInItsWindowAndGivesTheMenuBack) {
  test::FillPattern();
  const std::vector<Cell> before(ScreenCells().begin(), ScreenCells().end());
  std::string row8;
  std::string row11;
  std::string row20;
  EntryKeyReader() = [&] {
    row8 = test::RowText(8, 11, 69);
    row11 = test::RowText(11, 11, 69);
    row20 = test::RowText(20, 10, 70);
    return ReadKey();
  };
  Edit({kKeyEsc});
  EXPECT_EQ(row8.substr(0, 21), " Screen saver   : 3  ");
  EXPECT_EQ(row11.substr(0, 22), " Command line switches");
  EXPECT_NE(row20.find(" Esc:Exit  F1:Help  F10:Save and Exit "), std::string::npos);
  // All but row 25, where the prompt line stays until the menu writes its help line again.
  const std::size_t lastRow = static_cast<std::size_t>(24 * kScreenCols);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + lastRow, ScreenCells().begin()));
}

}  // namespace
}  // namespace kor
