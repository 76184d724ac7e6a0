#include "tests/unit/help/help_viewer_fixture.h"

#include <utility>

#include "ui/help/pick_list.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor::test {

void HelpViewerTest::SetUp() {
  ComponentTest::SetUp();
  HelpKeyReader() = [this] { return NextKey(); };
  PickKeyReader() = [this] { return NextKey(); };
}

void HelpViewerTest::TearDown() {
  // A key left over means the viewer closed before the script was through.
  EXPECT_EQ(keys_.size(), 0u) << "keys left unread";
  HelpClose(handle);
  EXPECT_EQ(CurrentWindow(), nullptr) << "a window was left on screen";
}

void HelpViewerTest::Open(const HelpFileSource& source, std::uint8_t indexColumns) {
  // Right and Inner are worked out from width, so it has to follow the source; OpenImage alone
  // leaves it as it was.
  width = source.windowWidth;
  OpenImage(BuildImage(source), indexColumns);
}

void HelpViewerTest::OpenImage(const std::vector<std::uint8_t>& image, std::uint8_t indexColumns) {
  file = std::make_unique<TempHelpFile>(image);
  // A failed ASSERT returns from this function only; a test that uses the handle directly has to
  // check it itself.
  ASSERT_EQ(HelpOpen(file->Path(), kLeft, kTop, kBottom, indexColumns, kHelpColours, handle), 0);
}

void HelpViewerTest::Script(std::initializer_list<Key> keys) {
  for (const Key key : keys) keys_.push_back({key, {}});
}

void HelpViewerTest::ScriptWith(Key key, std::function<void()> before) {
  keys_.push_back({key, std::move(before)});
}

Key HelpViewerTest::NextKey() {
  shots.push_back(ScreenNow());
  cursors.emplace_back(CursorCol(), CursorRow());
  if (keys_.empty()) {
    ADD_FAILURE() << "the viewer read more keys than were scripted";
    return kKeyEsc;
  }
  Step step = std::move(keys_.front());
  keys_.pop_front();
  if (step.before) step.before();
  return step.key;
}

Rect HelpViewerTest::Inner() const {
  return {kLeft + 1, kTop + 1, Right() - 1, kBottom - 1};
}

std::string HelpViewerTest::Line(const Shot& shot, int row) const {
  std::string text;
  for (int col = Inner().x1; col <= Inner().x2; ++col) {
    text += static_cast<char>(CellOf(shot, col, Inner().y1 + row - 1).ch);
  }
  // On a blank row find_last_not_of gives npos, and npos + 1 is 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string HelpViewerTest::TitleOf(const Shot& shot) const {
  std::string text;
  for (int col = kLeft + 1; col < Right(); ++col) {
    const std::uint8_t ch = CellOf(shot, col, kTop).ch;
    if (ch != kDefaultFrameChars[4]) text += static_cast<char>(ch);
  }
  return text;
}

std::string HelpViewerTest::IndicatorOf(const Shot& shot) const {
  std::string text;
  for (int col = Right() - 13; col < Right() - 2; ++col) {
    text += static_cast<char>(CellOf(shot, col, kBottom).ch);
  }
  return text;
}

std::string HelpViewerTest::CurrentRefOf(const Shot& shot) const {
  std::string text;
  for (int row = Inner().y1; row <= Inner().y2; ++row) {
    std::string part;
    for (int col = Inner().x1; col <= Inner().x2; ++col) {
      const Cell cell = CellOf(shot, col, row);
      if (cell.attr == kCurrentRefAttr) part += static_cast<char>(cell.ch);
    }
    if (part.empty()) continue;
    if (!text.empty()) text += '|';
    text += part;
  }
  return text;
}

Shot ScreenNow() {
  const auto cells = ScreenCells();
  return {cells.begin(), cells.end()};
}

Cell CellOf(const Shot& shot, int col, int row) {
  return shot.at(static_cast<std::size_t>((row - 1) * kScreenCols + col - 1));
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r";
  return text;
}

// References must come in rising columns without overlap, since a negative gap would turn into a
// huge count. For "ab" at 5 and "cd" at 30 it adds 3 blanks, stands at column 7 after the words
// and adds 23 more. Marks take no column.
std::string LineWithRefs(const std::vector<PlacedRef>& refs) {
  std::string text;
  int column = 2;
  for (const auto& ref : refs) {
    text.append(static_cast<std::size_t>(ref.column - column), ' ');
    text += HelpCrossRef(ref.target, ref.words);
    column = ref.column + static_cast<int>(ref.words.size());
  }
  return text;
}

HelpFileSource TopicsOf(const std::vector<std::string>& texts) {
  HelpFileSource source;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    source.topics.push_back({std::string("T").append(std::to_string(i + 1)), texts[i]});
    source.index.push_back(static_cast<std::uint16_t>(i + 1));
  }
  source.packTable = kExampleTable;
  return source;
}

}  // namespace kor::test
