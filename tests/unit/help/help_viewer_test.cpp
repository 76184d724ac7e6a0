#include "ui/help/help_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/key_commands.h"
#include "tests/support/key_script.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/screen_text.h"
#include "tests/support/special_files.h"
#include "tests/support/table_bytes.h"
#include "tests/support/temp_dir.h"
#include "tests/unit/help/help_viewer_fixture.h"
#include "ui/screen/window.h"

namespace kor::test {
namespace {

int OpenResult(const std::string& name, HelpHandle& handle) {
  return HelpOpen(name, kLeft, kTop, kBottom, 1, kHelpColours, handle);
}

TEST_F(HelpViewerTest, OpenReportsWhyAFileCannotBeUsed) {
  const auto good = BuildImage(TopicsOf({"text"}));
  std::vector<std::uint8_t> badId = good;
  badId[0] = 'X';
  // Cut to 27 bytes the file is too short to use, result 100; one of full length with a wrong
  // first byte gives 106.
  const TempHelpFile shortFile(std::span<const std::uint8_t>(good).first(27));
  const TempHelpFile badIdFile(badId);
  const std::string dir = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string name;
    int result;
  };
  const Case cases[] = {
      {"", 2},
      {"/nonexistent/toolshlp.hlp", 2},
      {dir, 2},
      {shortFile.Path(), 100},
      {badIdFile.Path(), 106},
  };
  for (const auto& c : cases) {
    // A filled handle goes in, so finding it empty afterwards shows that a failed open clears it.
    handle = std::make_unique<HelpRecord>();
    EXPECT_EQ(OpenResult(c.name, handle), c.result) << c.name;
    EXPECT_FALSE(handle) << c.name;
  }
}

TEST_F(HelpViewerTest, OpenSearchesPathSkippingEmptyEntries) {
  const TempHelpFile help(BuildImage(TopicsOf({"text"})));
  const std::filesystem::path path(help.Path());
  const std::string name = path.filename().string();
  {
    // The file lies only in the last entry. The two empty entries and the absent directory ahead
    // of it must not end the search.
    const ScopedEnvironment scoped(
        Variables{{"PATH", "::/nonexistent:" + path.parent_path().string()}});
    EXPECT_EQ(OpenResult(name, handle), 0);
    EXPECT_TRUE(handle);
  }
  HelpClose(handle);
  const ScopedEnvironment scoped(Variables{{"PATH", "/nonexistent"}});
  EXPECT_EQ(OpenResult(name, handle), 2);
}

// A directory of its own holding one file, gone with the object.
class TempDirWith : public test::TempDir {
 public:
  TempDirWith(const std::string& name, std::span<const std::uint8_t> bytes)
      : TempDir(std::filesystem::perms::owner_all) {
    if (!Path().empty())
      WriteFile(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
};

TEST_F(HelpViewerTest, OpenTriesTheDataDirectoryLastAfterPath) {
  const auto good = BuildImage(TopicsOf({"text"}));
  std::vector<std::uint8_t> badId = good;
  badId[0] = 'X';
  const std::string name = "kor-data-test.hlp";
  const TempDirWith goodDir(name, good);
  const TempDirWith badDir(name, badId);
  ASSERT_FALSE(goodDir.Path().empty());
  ASSERT_FALSE(badDir.Path().empty());
  // A relative data directory counts from the directory of the executable, so the relative case
  // needs to know where the running test lies.
  const auto executableDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  struct Case {
    const char* what;
    std::string path;
    std::string dataDirectory;
    int result;
  };
  // The two files give different results, 0 and 106, which tells which directory was used. In
  // "after PATH" the good file is on PATH and the bad one in the data directory: 0 shows that PATH
  // comes first.
  const Case cases[] = {
      {"absolute", "/nonexistent", goodDir.Path().string(), 0},
      {"from the executable", "/nonexistent",
       std::filesystem::relative(goodDir.Path(), executableDir).string(), 0},
      {"none", "/nonexistent", "", 2},
      {"elsewhere", "/nonexistent", "/nonexistent/share", 2},
      {"after PATH", goodDir.Path().string(), badDir.Path().string(), 0},
      {"found last", "/nonexistent", badDir.Path().string(), 106},
  };
  for (const auto& c : cases) {
    const ScopedEnvironment scoped(Variables{{"PATH", c.path}});
    HelpDataDirectory() = c.dataDirectory;
    EXPECT_EQ(OpenResult(name, handle), c.result) << c.what;
    HelpClose(handle);
  }
  HelpViewerInit();
  EXPECT_EQ(HelpDataDirectory(), "") << "the start value";
}

// A FIFO would block the open and a device would give its bytes: the search passes over
// both, and one named outright counts as not found.
TEST_F(HelpViewerTest, OpenPassesOverWhatIsNotARegularFile) {
  const TempHelpFile help(BuildImage(TopicsOf({"text"})));
  const std::filesystem::path path(help.Path());
  const std::string name = path.filename().string();
  const std::filesystem::path dir = path.parent_path() / (name + ".special");
  ASSERT_TRUE(std::filesystem::create_directories(dir / "fifo"));
  std::filesystem::create_directory(dir / "device");
  ASSERT_TRUE(MakeSpecialFile(dir / "fifo" / name, SpecialFile::kFifo));
  // Creating a device node can need rights the test run lacks, so the direct check below depends
  // on this result. Without the node its directory is just an empty stop on PATH.
  const bool device = MakeSpecialFile(dir / "device" / name, SpecialFile::kZeroDevice);
  // Opening a FIFO for reading normally blocks until a writer comes, so the watchdog is set up
  // before the first open.
  const Watchdog watchdog;
  {
    const ScopedEnvironment scoped(
        Variables{{"PATH", (dir / "fifo").string() + ":" + (dir / "device").string() + ":" +
                               path.parent_path().string()}});
    EXPECT_EQ(OpenResult(name, handle), 0);
    EXPECT_TRUE(handle);
    HelpClose(handle);
  }
  EXPECT_EQ(OpenResult((dir / "fifo" / name).string(), handle), 2);
  if (device) {
    EXPECT_EQ(OpenResult((dir / "device" / name).string(), handle), 2);
  }
  EXPECT_FALSE(handle);
  std::filesystem::remove_all(dir);
}

TEST_F(HelpViewerTest, IndexColumnsAreLimitedByTheNameSize) {
  struct Case {
    std::optional<std::uint8_t> nameSize;
    std::uint8_t wanted;
    std::uint8_t columns;
  };
  // A 60-column window has 58 inner columns. Name size 21 leaves room for two index columns, so
  // five asked become two, while one asked stays one. Size 57 still gives one column and 58 none.
  // Size 1 also gives none, as it has no room for a character beside the ending byte.
  const Case cases[] = {{21, 5, 2}, {21, 1, 1}, {57, 3, 1}, {58, 3, 0}, {1, 1, 0}};
  for (const auto& c : cases) {
    HelpFileSource source = TopicsOf({"text"});
    source.topics[0].name = "";
    source.nameSize = c.nameSize;
    Open(source, c.wanted);
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->indexColumns, c.columns) << int{*c.nameSize};
    HelpClose(handle);
  }
}

TEST_F(HelpViewerTest, CloseEmptiesTheHandleAndLeavesAnEmptyOneAlone) {
  // Closing an empty handle is allowed; TearDown relies on that after tests that have closed
  // theirs.
  HelpClose(handle);
  EXPECT_FALSE(handle);
  Open(TopicsOf({"text"}));
  HelpClose(handle);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(Show(1));
}

TEST_F(HelpViewerTest, TopicsOutOfRangeShowNothing) {
  HelpFileSource source = TopicsOf({"one", "two"});
  source.topics[1].missing = true;
  Open(source);
  FillPattern();
  const Shot before = ScreenNow();
  // Topics count from 1: 0 lies below them, 2 is marked missing, 3 is one above the count and
  // 65535 is the largest number a topic can have.
  for (const std::uint16_t topic : std::initializer_list<std::uint16_t>{0, 2, 3, 65535})
    EXPECT_FALSE(Show(topic)) << topic;
  EXPECT_TRUE(shots.empty());
  EXPECT_EQ(ScreenNow(), before);
}

TEST_F(HelpViewerTest, ClosingGivesBackTheScreenCursorAndFrameSet) {
  constexpr FrameChars kDouble = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  Open(TopicsOf({"text " + HelpCrossRef(1, "ref")}));
  // Set after the open, these characters must not reach the help window, which keeps the set that
  // was current at HelpOpen. They must be current again once the viewer has closed.
  SetCurrentFrameChars(kDouble);
  FillPattern();
  CursorMove(3, 4);
  const Shot before = ScreenNow();
  const CursorState cursor = CursorSave();
  Script({kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(CellOf(At(0), kLeft, kTop).ch, kDefaultFrameChars[0]) << "the set of the open";
  EXPECT_EQ(TitleOf(At(0)), " T1 ");
  EXPECT_EQ(Line(At(0), 1), " text ref");
  EXPECT_EQ(ScreenNow(), before);
  EXPECT_EQ(CursorSave(), cursor);
  EXPECT_EQ(CurrentFrameChars(), kDouble);
}

TEST_F(HelpViewerTest, AWindowThatCannotBeMadeOrShownShowsNothing) {
  constexpr FrameChars kDouble = {0xC9, 0xC8, 0xBB, 0xBC, 0xCD, 0xBA};
  Open(TopicsOf({"text"}));
  SetCurrentFrameChars(kDouble);
  FillPattern();
  const Shot before = ScreenNow();
  // With no allocation allowed the window cannot be made; with one it is made but cannot be shown.
  // Both must leave the screen and the frame set alone. The limit of -1 lifts the restriction
  // again.
  for (const int allowed : {0, 1}) {
    WindowLimitAllocations(allowed);
    EXPECT_FALSE(Show(1)) << allowed;
    WindowLimitAllocations(-1);
    EXPECT_EQ(CurrentFrameChars(), kDouble) << allowed;
    EXPECT_EQ(ScreenNow(), before) << allowed;
  }
  EXPECT_TRUE(shots.empty());
}

TEST_F(HelpViewerTest, ATopicWithoutNameHasNoTitle) {
  HelpFileSource source = TopicsOf({"text"});
  source.topics[0].name = "";
  source.nameSize = 8;
  Open(source);
  Script({kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(TitleOf(At(0)), "");
}

TEST_F(HelpViewerTest, ATopicWithoutPagesShowsOneEmptyPage) {
  Open(TopicsOf({"\f\f"}));
  Script({kKeyPgDn, kKeyEsc});
  EXPECT_TRUE(Show(1));
  for (int row = 1; row <= 13; ++row) EXPECT_EQ(Line(At(0), row), "");
  EXPECT_EQ(At(1), At(0));
}

TEST_F(HelpViewerTest, GoingBackReturnsToTopicPageAndCrossReference) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 13; ++i) lines.push_back("line " + std::to_string(i));
  // Thirteen lines fill page 1, so A and B stand in row 1 of page 2. B is current when Enter is
  // read, and the screen after going back must equal that one in full.
  lines.push_back(LineWithRefs({{2, 2, "A"}, {10, 2, "B"}}));
  Open(TopicsOf({Lines(lines), "second"}));
  Script({kKeyPgDn, kKeyRight, kKeyEnter, kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 5u);
  EXPECT_EQ(CurrentRefOf(At(1)), "A");
  EXPECT_EQ(CurrentRefOf(At(2)), "B");
  EXPECT_EQ(TitleOf(At(3)), " T2 ");
  EXPECT_EQ(Line(At(3), 1), " second");
  EXPECT_EQ(At(4), At(2));
}

TEST_F(HelpViewerTest, TheHistoryKeepsNineteenPlaces) {
  std::vector<std::string> texts;
  for (int t = 1; t <= 20; ++t)
    texts.push_back(HelpCrossRef(static_cast<std::uint16_t>(t + 1), "next"));
  texts.push_back("end");
  Open(TopicsOf(texts));
  // Topic t refers to t + 1, so twenty Enters lead from T1 to T21. Nineteen steps back reach T2;
  // the place in T1 has been dropped, so the twentieth step changes nothing. With Esc that makes
  // 41 reads.
  for (int i = 0; i < 20; ++i) Script({kKeyEnter});
  for (int i = 0; i < 20; ++i) Script({kKeyAltF1});
  Script({kKeyEsc});
  EXPECT_TRUE(Show(1));
  ASSERT_EQ(shots.size(), 41u);
  EXPECT_EQ(TitleOf(At(20)), " T21 ");
  for (int back = 1; back <= 19; ++back) {
    EXPECT_EQ(TitleOf(At(static_cast<std::size_t>(20 + back))),
              " T" + std::to_string(21 - back) + " ");
  }
  EXPECT_EQ(At(40), At(39)) << "the oldest place was dropped";
}

TEST_F(HelpViewerTest, GoingBackWithAnEmptyHistoryDoesNothing) {
  Open(TopicsOf({HelpCrossRef(1, "ref")}));
  Script({kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(At(1), At(0));
}

TEST_F(HelpViewerTest, ClosingKeepsThePlaceForTheNextCallOnTheHandle) {
  Open(TopicsOf({"first", "second"}));
  // The first Esc ends Show(1); the other two keys belong to Show(2), where Alt-F1 goes back to
  // the topic the first call was closed on.
  Script({kKeyEsc, kKeyAltF1, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_TRUE(Show(2));
  EXPECT_EQ(TitleOf(At(1)), " T2 ");
  EXPECT_EQ(TitleOf(At(2)), " T1 ");
}

TEST_F(HelpViewerTest, FollowingToATopicThatCannotLoadClosesTheViewer) {
  struct Case {
    const char* name;
    std::uint16_t target;
    bool missing;
  };
  const Case cases[] = {{"above the topic count", 3, false}, {"a missing topic", 2, true}};
  for (const auto& c : cases) {
    HelpFileSource source = TopicsOf({HelpCrossRef(c.target, "ref"), "two"});
    source.topics[1].missing = c.missing;
    Open(source);
    FillPattern();
    const Shot before = ScreenNow();
    // Enter is the only key: the viewer has to end without another read, and the call returns
    // false although topic 1 was on screen.
    Script({kKeyEnter});
    EXPECT_FALSE(Show(1)) << c.name;
    EXPECT_EQ(ScreenNow(), before) << c.name;
    HelpClose(handle);
  }
}

TEST_F(HelpViewerTest, ATargetOfZeroOpensTheIndex) {
  Open(TopicsOf({HelpCrossRef(0, "index"), "two"}));
  // One Esc in the index ends the whole call; it does not lead back to T1.
  Script({kKeyEnter, kKeyEsc});
  EXPECT_TRUE(Show(1));
  EXPECT_EQ(TitleOf(At(1)), " Topics ");
  EXPECT_EQ(Line(At(1), 1), " T1");
  EXPECT_EQ(Line(At(1), 2), " T2");
}

TEST_F(HelpViewerTest, UnboundCommandsCloseLikeEsc) {
  Open(TopicsOf({"text"}));
  for (const HelpCmd command : {HelpCmd::User1, HelpCmd::User4}) {
    ASSERT_TRUE(AddCommand(HelpKeyTable(), kHelpKeyTableSize, CommandByte(command), 1, 'q', 0));
    Script({'q'});
    EXPECT_TRUE(Show(1)) << int{CommandByte(command)};
  }
}

}  // namespace
}  // namespace kor::test

namespace kor::test {
namespace {

// The table the bindings build, byte for byte as it was written by hand before.
// What each key does in the help viewer.
class HelpKeysTest : public ::testing::TestWithParam<test::KeyCommandCase> {};

TEST_P(HelpKeysTest, ReadAsTheirCommand) {
  HelpViewerInit();
  EXPECT_TRUE(test::KeysGiveCommand(HelpKeyTable(), GetParam()));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HelpKeysTest,
    ::testing::Values(KeyCommandCase{"Up", {kKeyUp}, HelpCmd::RefAbove},
                      KeyCommandCase{"CtrlE", {CtrlKey('E')}, HelpCmd::RefAbove},
                      KeyCommandCase{"CtrlW", {CtrlKey('W')}, HelpCmd::RefAbove},
                      KeyCommandCase{"Down", {kKeyDown}, HelpCmd::RefBelow},
                      KeyCommandCase{"CtrlX", {CtrlKey('X')}, HelpCmd::RefBelow},
                      KeyCommandCase{"CtrlZ", {CtrlKey('Z')}, HelpCmd::RefBelow},
                      KeyCommandCase{"PgUp", {kKeyPgUp}, HelpCmd::PageUp},
                      KeyCommandCase{"CtrlR", {CtrlKey('R')}, HelpCmd::PageUp},
                      KeyCommandCase{"PgDn", {kKeyPgDn}, HelpCmd::PageDown},
                      KeyCommandCase{"CtrlC", {CtrlKey('C')}, HelpCmd::PageDown},
                      KeyCommandCase{"Left", {kKeyLeft}, HelpCmd::RefPrevious},
                      KeyCommandCase{"CtrlS", {CtrlKey('S')}, HelpCmd::RefPrevious},
                      KeyCommandCase{"Right", {kKeyRight}, HelpCmd::RefNext},
                      KeyCommandCase{"CtrlD", {CtrlKey('D')}, HelpCmd::RefNext},
                      KeyCommandCase{"AltF1", {kKeyAltF1}, HelpCmd::PreviousTopic},
                      KeyCommandCase{"Home", {kKeyHome}, HelpCmd::FirstPage},
                      KeyCommandCase{"CtrlQR", {CtrlKey('Q'), Letter('R')}, HelpCmd::FirstPage},
                      KeyCommandCase{"End", {kKeyEnd}, HelpCmd::LastPage},
                      KeyCommandCase{"CtrlQC", {CtrlKey('Q'), Letter('C')}, HelpCmd::LastPage},
                      KeyCommandCase{"F1", {kKeyF1}, HelpCmd::Index},
                      KeyCommandCase{"BothButtons", {kMouseLeftRight}, HelpCmd::Index},
                      KeyCommandCase{"Esc", {kKeyEsc}, HelpCmd::Close},
                      KeyCommandCase{"RightButton", {kMouseRight}, HelpCmd::Close},
                      KeyCommandCase{"Enter", {kKeyEnter}, HelpCmd::Follow},
                      KeyCommandCase{"LeftButton", {kMouseLeft}, HelpCmd::Mouse},
                      KeyCommandCase{"Letter", {Letter('q')}, kCommandChar},
                      KeyCommandCase{"UnboundExtended", {kKeyIns}, kCommandNone}),
    test::CaseName());

TEST(HelpKeyTableTest, DefaultBindingsGiveTheTableBytes) {
  HelpViewerInit();
  // clang-format off
  const std::vector<std::uint8_t> expected = {
      0x03, 0x00, 0x48, CommandByte(HelpCmd::RefAbove),
      0x03, 0x00, 0x50, CommandByte(HelpCmd::RefBelow),
      0x03, 0x00, 0x49, CommandByte(HelpCmd::PageUp),
      0x03, 0x00, 0x51, CommandByte(HelpCmd::PageDown),
      0x03, 0x00, 0x4B, CommandByte(HelpCmd::RefPrevious),
      0x03, 0x00, 0x4D, CommandByte(HelpCmd::RefNext),
      0x03, 0x00, 0x68, CommandByte(HelpCmd::PreviousTopic),
      0x03, 0x00, 0x47, CommandByte(HelpCmd::FirstPage),
      0x03, 0x00, 0x4F, CommandByte(HelpCmd::LastPage),
      0x03, 0x00, 0x3B, CommandByte(HelpCmd::Index),
      0x02, 0x05, CommandByte(HelpCmd::RefAbove),
      0x02, 0x17, CommandByte(HelpCmd::RefAbove),
      0x02, 0x18, CommandByte(HelpCmd::RefBelow),
      0x02, 0x1A, CommandByte(HelpCmd::RefBelow),
      0x02, 0x12, CommandByte(HelpCmd::PageUp),
      0x02, 0x03, CommandByte(HelpCmd::PageDown),
      0x02, 0x13, CommandByte(HelpCmd::RefPrevious),
      0x02, 0x04, CommandByte(HelpCmd::RefNext),
      0x02, 0x1B, CommandByte(HelpCmd::Close),
      0x02, 0x0D, CommandByte(HelpCmd::Follow),
      0x03, 0x11, 0x12, CommandByte(HelpCmd::FirstPage),
      0x03, 0x11, 0x03, CommandByte(HelpCmd::LastPage),
      0x03, 0x00, 0xEF, CommandByte(HelpCmd::Mouse),
      0x03, 0x00, 0xEE, CommandByte(HelpCmd::Close),
      0x03, 0x00, 0xED, CommandByte(HelpCmd::Index),
  };
  // clang-format on
  EXPECT_TRUE(TableBytesAre(HelpKeyTable(), expected));
}

}  // namespace
}  // namespace kor::test
