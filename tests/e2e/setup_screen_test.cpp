// The setup screen in the real program: F10 writes kortools.cfg as the record lies on disk,
// Esc writes nothing, F1 shows the field's topic of the help file beside the program, and a
// signal that ends the program leaves the file alone and the terminal usable.
#include <termios.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/menu_fixture.h"
#include "tests/support/settings_record.h"

namespace kor::e2e {
namespace {

constexpr const char* kSettingsFile = "kortools.cfg";
constexpr Keystroke kF1{static_cast<VTermKey>(VTERM_KEY_FUNCTION(1))};
constexpr Keystroke kF10{static_cast<VTermKey>(VTERM_KEY_FUNCTION(10))};
constexpr Keystroke kTab{VTERM_KEY_TAB};
constexpr const char* kClearField = "\x19";  // Ctrl-Y

using test::CfgRecord;

// The offsets where two records differ, for the failure message.
std::string Differences(const std::string& shown, const std::string& expected) {
  if (shown.size() != expected.size()) {
    return std::to_string(shown.size()) + " bytes instead of " + std::to_string(expected.size());
  }
  std::ostringstream out;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i] == expected[i]) continue;
    out << "byte " << i << ": " << int{static_cast<unsigned char>(shown[i])} << " instead of "
        << int{static_cast<unsigned char>(expected[i])} << "\n";
  }
  return out.str();
}

struct Topic {
  std::string name;
  std::string firstLine;  // as shown: without the marks of emphasis and cross-references
};

// Drops "{1}", "{ref 3}", "{/ref}" and the like; "{{" is a brace.
std::string WithoutMarks(const std::string& line) {
  std::string out;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '{') {
      out += line[i];
    } else if (i + 1 < line.size() && line[i + 1] == '{') {
      out += '{';
      ++i;
    } else {
      i = line.find('}', i);
    }
  }
  return out;
}

// The topics of the help source the build compiles into the help file beside the program:
// "@topic N Name" and the lines after it.
std::map<int, Topic> ShippedTopics() {
  std::ifstream source(std::string(KORTOOLS_SOURCE_DIR) + "/app/toolshlp.txt");
  std::map<int, Topic> topics;
  Topic* open = nullptr;
  for (std::string line; std::getline(source, line);) {
    if (line.rfind("@topic ", 0) == 0) {
      std::istringstream words(line.substr(7));
      int number = 0;
      words >> number;
      std::string name;
      std::getline(words >> std::ws, name);
      open = &topics[number];
      open->name = name;
    } else if (line.rfind('@', 0) == 0) {
      open = nullptr;
    } else if (open != nullptr && open->firstLine.empty()) {
      open->firstLine = WithoutMarks(line);
    }
  }
  return topics;
}

class SetupScreenTest : public MenuTest {
 protected:
  ::testing::AssertionResult OpenSetup() {
    if (auto started = StartAtTheBar(); !started) return started;
    if (auto opened = OpenFromTheBar(FilePullDown()); !opened) return opened;
    if (!Press(Char(U'p'))) return ::testing::AssertionFailure() << "no key sent";
    return ScreenShows({TextAt(32, 7, " KorTools Setup "), RowIs(25, PromptLines()[0])});
  }
  // Tab from `field` to the next, waiting for its prompt line.
  ::testing::AssertionResult NextField(std::size_t field) {
    if (!Press(kTab)) return ::testing::AssertionFailure() << "no key sent";
    return ScreenShows({RowIs(25, PromptLines()[field + 1])});
  }
  ::testing::AssertionResult Type(const std::string& bytes, int row, const std::string& shown) {
    if (!term_.Send(bytes)) return ::testing::AssertionFailure() << "no key sent";
    return ScreenShows({TextAt(29, row, shown)});
  }
  ::testing::AssertionResult BackAtTheMenu() { return ScreenShows({MenuShows(FilePullDown(), 0)}); }
  std::string SettingsBytes() const { return dir_.ReadFile(kSettingsFile); }
};

TEST_F(SetupScreenTest, F10WritesTheTypedValuesIntoTheRecordAsItWasRead) {
  CfgRecord expected = CfgRecord::Patterned();
  ASSERT_TRUE(dir_.WriteFile(kSettingsFile, expected.Bytes()));
  ASSERT_TRUE(OpenSetup());
  // The minutes are replaced by the first digit; the text fields take keys behind their text.
  ASSERT_TRUE(Type("42", 8, "42 "));
  ASSERT_TRUE(NextField(0));
  ASSERT_TRUE(Type(std::string(kClearField) + "hh:mm", 9, "hh:mm      "));
  ASSERT_TRUE(NextField(1));
  ASSERT_TRUE(Type(" -a", 12, "-one -a "));
  for (std::size_t field = 2; field < 6; ++field) ASSERT_TRUE(NextField(field));
  ASSERT_TRUE(Type(std::string(kClearField) + "-x", 16, "-x "));
  ASSERT_TRUE(NextField(6));
  ASSERT_TRUE(NextField(7));
  ASSERT_TRUE(Type("-all", 18, "-all "));
  ASSERT_TRUE(Press(kF10));
  ASSERT_TRUE(BackAtTheMenu());

  expected.SetMinutes(42);
  expected.Store(CfgRecord::kTimePicture, "hh:mm");
  expected.Store(CfgRecord::Switches(0), "-one -a");
  expected.Store(CfgRecord::Switches(4), "-x");
  expected.Store(CfgRecord::Switches(6), "-all");
  const std::string written = SettingsBytes();
  EXPECT_EQ(written, expected.Bytes()) << Differences(written, expected.Bytes());
  EXPECT_EQ(dir_.Entries(), std::vector<std::string>{kSettingsFile});
}

TEST_F(SetupScreenTest, F10WithoutAFileWritesTheDefaults) {
  ASSERT_TRUE(OpenSetup());
  ASSERT_TRUE(Press(kF10));
  ASSERT_TRUE(BackAtTheMenu());
  const std::string written = SettingsBytes();
  EXPECT_EQ(written, CfgRecord::Defaults().Bytes())
      << Differences(written, CfgRecord::Defaults().Bytes());
}

// The clock on row 2 is painted every second; the cursor must not stay behind it.
TEST_F(SetupScreenTest, TheCursorStaysInTheFieldWhileTheClockRuns) {
  const auto cursorBehindThePicture = [](const Emulator& screen) -> std::string {
    const TermCursor cursor = screen.Cursor();
    if (cursor.visible && cursor.col == 39 && cursor.row == 9) return {};
    return "the cursor is at column " + std::to_string(cursor.col) + " row " +
           std::to_string(cursor.row) + (cursor.visible ? "" : ", hidden");
  };
  ASSERT_TRUE(OpenSetup());
  ASSERT_TRUE(NextField(0));
  ASSERT_TRUE(ScreenShows({cursorBehindThePicture}));
  const std::string clock = term_.Screen().RowText(2, 70, 80);
  ASSERT_TRUE(term_.WaitFor([&clock](const Emulator& screen) {
    return screen.RowText(2, 70, 80) != clock;
  })) << "the clock does not run";
  ASSERT_TRUE(OutputSettles(std::chrono::milliseconds(300)));
  EXPECT_EQ(cursorBehindThePicture(term_.Screen()), "");
}

struct EscapeCase {
  const char* name;
  bool withFile;
};

class SetupEscapeTest : public SetupScreenTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(SetupEscapeTest, EscapeAfterChangesWritesNothingAndForgetsThem) {
  const CfgRecord before = CfgRecord::Patterned();
  if (GetParam().withFile) {
    ASSERT_TRUE(dir_.WriteFile(kSettingsFile, before.Bytes()));
  }
  const std::vector<std::string> entries = dir_.Entries();
  ASSERT_TRUE(OpenSetup());
  ASSERT_TRUE(Type("9", 8, "9  "));
  ASSERT_TRUE(NextField(0));
  ASSERT_TRUE(Type(std::string(kClearField) + "ss", 9, "ss "));
  ASSERT_TRUE(NextField(1));
  ASSERT_TRUE(Type("-z", 12, GetParam().withFile ? "-one-z " : "-z "));
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(BackAtTheMenu());
  ASSERT_TRUE(Press(Char(U'p')));
  ASSERT_TRUE(ScreenShows(
      {TextAt(12, 8, "Screen saver   : 3  "), TextAt(12, 9, "Time picture   : Hh:mm:sste ")}))
      << "the old values are back in the form";
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(BackAtTheMenu());
  ASSERT_TRUE(Press(kEsc));
  ASSERT_TRUE(ScreenShows({BarOnlyShows(FilePullDown())}));
  ASSERT_TRUE(Press(kEsc));
  ExpectFarewell();
  EXPECT_EQ(dir_.Entries(), entries);
  EXPECT_EQ(SettingsBytes(), GetParam().withFile ? before.Bytes() : "");
}

INSTANTIATE_TEST_SUITE_P(Files, SetupEscapeTest,
                         ::testing::Values(EscapeCase{"NoFile", false},
                                           EscapeCase{"FileOfOneRecord", true}),
                         CaseName());

class SetupHelpTest : public SetupScreenTest, public ::testing::WithParamInterface<std::size_t> {};

// Field n has topic n + 1; the help window's top left corner is at column 10, row 7.
TEST_P(SetupHelpTest, F1ShowsTheTopicOfTheField) {
  const std::size_t field = GetParam();
  const std::map<int, Topic> topics = ShippedTopics();
  const auto topic = topics.find(static_cast<int>(field) + 1);
  ASSERT_NE(topic, topics.end()) << "the help source has no topic " << field + 1;
  ASSERT_TRUE(OpenSetup());
  for (std::size_t from = 0; from < field; ++from) ASSERT_TRUE(NextField(from));
  ASSERT_TRUE(Press(kF1));
  const std::string title = " " + topic->second.name + " ";
  ASSERT_TRUE(ScreenShows({TextAt(10, 7, "\u2552"), TextAt(12, 8, topic->second.firstLine),
                           [title](const Emulator& screen) -> std::string {
                             if (screen.RowText(7, 11, 69).find(title) != std::string::npos) {
                               return {};
                             }
                             return "no title \"" + title + "\" on row 7";
                           }}));
  ASSERT_TRUE(Press(kEsc));
  EXPECT_TRUE(ScreenShows({TextAt(32, 7, " KorTools Setup "), RowIs(25, PromptLines()[field])}))
      << "the setup screen is back at the same field";
}

INSTANTIATE_TEST_SUITE_P(Fields, SetupHelpTest, ::testing::Range<std::size_t>(0, 9));

struct SignalCase {
  const char* name;
  int number;
  bool withFile;
};

class SetupSignalTest : public SetupScreenTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SetupSignalTest, EndsWithTheTerminalRestoredAndTheFileUnchanged) {
  const SignalCase& c = GetParam();
  const CfgRecord before = CfgRecord::Patterned();
  if (c.withFile) {
    ASSERT_TRUE(dir_.WriteFile(kSettingsFile, before.Bytes()));
  }
  const std::vector<std::string> entries = dir_.Entries();
  ASSERT_TRUE(OpenSetup());
  ASSERT_TRUE(Type("5", 8, "5  "));
  ASSERT_TRUE(NextField(0));
  ASSERT_TRUE(Type(std::string(kClearField) + "hh", 9, "hh "));

  ASSERT_TRUE(term_.Signal(c.number));
  const ExitStatus status = term_.WaitForExit();
  ASSERT_TRUE(status.ended);
  EXPECT_TRUE(status.signal == c.number || status.code > 0) << ::testing::PrintToString(status);
  const Emulator& screen = term_.Screen();
  EXPECT_FALSE(screen.AltScreen());
  EXPECT_TRUE(screen.Cursor().visible);
  EXPECT_EQ(screen.Pen().fg, kDefaultColour);
  EXPECT_EQ(screen.Pen().bg, kDefaultColour);
  termios modes{};
  ASSERT_TRUE(term_.Modes(modes));
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
  EXPECT_EQ(dir_.Entries(), entries);
  EXPECT_EQ(SettingsBytes(), c.withFile ? before.Bytes() : "");
}

INSTANTIATE_TEST_SUITE_P(Signals, SetupSignalTest,
                         ::testing::Values(SignalCase{"TermWithAFile", SIGTERM, true},
                                           SignalCase{"HangupWithAFile", SIGHUP, true},
                                           SignalCase{"TermWithoutAFile", SIGTERM, false},
                                           SignalCase{"HangupWithoutAFile", SIGHUP, false},
                                           SignalCase{"FileSizeWithAFile", SIGXFSZ, true}),
                         CaseName());

}  // namespace
}  // namespace kor::e2e
