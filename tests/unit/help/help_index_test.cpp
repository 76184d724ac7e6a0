#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/help/help_viewer_fixture.h"
#include "ui/help/pick_list.h"
#include "ui/screen/key_table.h"

namespace kor::test {
namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> Plain(int count) {
  std::vector<std::string> texts;
  for (int t = 1; t <= count; ++t) texts.push_back("text " + std::to_string(t));
  return texts;
}

// Topic 1 has a second page with two cross-references to topic 2.
std::vector<std::string> TwoPagesWithRefs() {
  std::vector<std::string> lines;
  // Thirteen lines fill the first page and push the references onto the second.
  for (int i = 1; i <= 13; ++i) lines.push_back("line " + std::to_string(i));
  lines.push_back(LineWithRefs({{2, 2, "A"}, {10, 2, "B"}}));
  return {Lines(lines), "second", "third"};
}

class HelpIndexTest : public HelpViewerTest {
 protected:
  std::string BottomRow(const Shot& shot) const {
    std::string text;
    for (int col = kLeft; col <= Right(); ++col) {
      text += static_cast<char>(CellOf(shot, col, kBottom).ch);
    }
    return text;
  }
  std::string Highlighted(const Shot& shot) const { return Trim(CurrentRefOf(shot)); }
};

TEST_F(HelpIndexTest, EscInTheIndexClosesTheViewerWithoutAPlaceToReturnTo) {
  Open(TopicsOf(Plain(3)));
  Script({kKeyF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(TitleOf(At(1)), " Topics ");
  EXPECT_EQ(Line(At(1), 1), " T1");
  EXPECT_EQ(Line(At(1), 3), " T3");
  EXPECT_EQ(Highlighted(At(1)), "T1");
  Script({kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(2));
  EXPECT_EQ(At(3), At(2)) << "nothing was pushed";
}

TEST_F(HelpIndexTest, AltF1InTheIndexReturnsToPageAndCrossReference) {
  Open(TopicsOf(TwoPagesWithRefs()));
  Script({kKeyPgDn, kKeyRight, kKeyF1, kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(CurrentRefOf(At(2)), "B");
  EXPECT_EQ(TitleOf(At(3)), " Topics ");
  EXPECT_EQ(At(4), At(2));
  int count = 0;
  Key key1 = 0;
  Key key2 = 0;
  FindCommandKeys(PickKeyTable(), CommandByte(PickCmd::User4), count, key1, key2);
  EXPECT_EQ(count, 0) << "the binding lasts only while the index runs";
}

// Alt-F1 from the chosen topic skips the index and gives back the screen of At(2): second page,
// reference B.
TEST_F(HelpIndexTest, ChoosingThenGoingBackReturnsToWhereTheIndexOpened) {
  Open(TopicsOf(TwoPagesWithRefs()));
  Script({kKeyPgDn, kKeyRight, kKeyF1, kKeyDown, kKeyEnter, kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 7u);
  EXPECT_EQ(Highlighted(At(4)), "T2");
  EXPECT_EQ(TitleOf(At(5)), " T2 ");
  EXPECT_EQ(Line(At(5), 1), " second");
  EXPECT_EQ(At(6), At(2));
}

TEST_F(HelpIndexTest, TheCursorIsOnTheCurrentTopic) {
  Open(TopicsOf(Plain(3)));
  Script({kKeyF1, kKeyDown, kKeyDown, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(cursors.size(), 4u);
  for (std::size_t read = 1; read <= 3; ++read) {
    EXPECT_EQ(CursorAt(read), std::make_pair(Inner().x1, Inner().y1 + static_cast<int>(read) - 1));
    EXPECT_EQ(Highlighted(At(read)), "T" + std::to_string(read));
  }
}

TEST_F(HelpIndexTest, TheBlocksAreReadOnceAndTheIndexStartsAtItsFirstEntry) {
  HelpFileSource source = TopicsOf(Plain(3));
  source.nameSize = 3;
  Open(source);
  const auto renameFirst = [this] {
    std::fstream out(file->Path(), std::ios::in | std::ios::out | std::ios::binary);
    // Skips the length byte of topic 1 and overwrites the T of its name. The stream closes when
    // the lambda ends, so the change does not stay in the stream's buffer.
    out.seekp(static_cast<std::streamoff>(kHelpNamesOffset + 1));
    out.put('X');
  };
  Script({kKeyF1, kKeyDown, kKeyAltF1});
  ScriptWith(kKeyF1, renameFirst);
  Script({kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(Highlighted(At(2)), "T2");
  EXPECT_EQ(Highlighted(At(4)), "T1") << "names come from the block read at the first opening";
  EXPECT_EQ(ReadTopicName(*handle->file, handle->header, 1), "X1") << "the file did change";
}

TEST_F(HelpIndexTest, ALongIndexScrollsAndChoosingClearsTheMoreIndicator) {
  Open(TopicsOf(Plain(20)));
  Script({kKeyF1, kKeyEnd, kKeyEnter, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_NE(BottomRow(At(1)).find("\x19 for more"), std::string::npos) << BottomRow(At(1));
  EXPECT_EQ(Highlighted(At(2)), "T20");
  // The window shows 13 rows, so with entry 20 at the bottom the top row is 20 - 13 + 1 = 8.
  EXPECT_EQ(Line(At(2), 1), " T8");
  EXPECT_EQ(TitleOf(At(3)), " T20 ");
  EXPECT_EQ(Line(At(3), 1), " text 20");
  EXPECT_EQ(BottomRow(At(3)).find("more"), std::string::npos) << BottomRow(At(3));
}

TEST_F(HelpIndexTest, F1DoesNothingWithoutIndexColumnsOrInsideTheIndex) {
  HelpFileSource unnamed = TopicsOf(Plain(2));
  for (auto& topic : unnamed.topics) topic.name = "";
  unnamed.nameSize = 1;
  Open(unnamed);
  Script({kKeyF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(At(1), At(0));
  HelpClose(handle);

  ForgetReads();
  Open(TopicsOf(Plain(2)));
  int helpCalls = 0;
  PickHelpHook() = [&](std::uint8_t, const PickItemText&, std::uint16_t) { ++helpCalls; };
  Script({kKeyF1, kKeyF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(At(2), At(1));
  EXPECT_EQ(helpCalls, 0);
  ASSERT_TRUE(PickHelpHook()) << "the hook is put back";
  EXPECT_EQ(PickColumns(), 1);
}

TEST_F(HelpIndexTest, TheIndexUsesTheColumnsTheHandleAllows) {
  HelpFileSource source = TopicsOf(Plain(20));
  source.nameSize = 11;  // two columns of 29 in a 60-column window
  Open(source, 2);
  PickColumns() = 1;
  Script({kKeyF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  // The first column is 29 wide, " T1" and 26 blanks. Twenty entries in two columns make ten rows,
  // filled downwards, so T11 heads the second.
  EXPECT_EQ(Line(At(1), 1), " T1" + std::string(26, ' ') + " T11");
  EXPECT_EQ(PickColumns(), 1);
}

TEST_F(HelpIndexTest, AFileClaimingMoreEntriesThanTopicsListsItsTopics) {
  auto image = BuildImage(TopicsOf(Plain(3)));
  // Raises the index count in the header from 3 to 40; the list stops at the three topics.
  PatchLe16(image, 8, 40);
  OpenImage(image);
  Script({kKeyF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(Line(At(1), 3), " T3");
  EXPECT_EQ(Line(At(1), 4), "");
  EXPECT_EQ(BottomRow(At(1)).find("more"), std::string::npos);
}

TEST_F(HelpIndexTest, AnEntryNamingNoTopicClosesTheViewerWhenChosen) {
  auto image = BuildImage(TopicsOf(Plain(3)));
  // Entries are two bytes, so + 2 is the second one. Number 99 has no topic: its row stays blank,
  // and choosing it makes Show return false.
  PatchLe16(image, HelpOrderOffset(HeaderOf(image)) + 2, 99);
  OpenImage(image);
  Script({kKeyF1, kKeyDown, kKeyEnter});
  EXPECT_FALSE(Show(1));
  EXPECT_EQ(Line(At(1), 2), "");
}

}  // namespace
}  // namespace kor::test
