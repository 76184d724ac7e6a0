// The help viewer tests' fixture: the screen on a memory backend, the window, key table,
// pick list and help viewer modules freshly initialised, help files built from plain texts,
// and one scripted key reader for the viewer and the pick list that keeps the screen as it
// stood at every read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/component_test.h"
#include "tests/support/memory_backend.h"
#include "tests/unit/help/help_test_file.h"
#include "ui/help/help_viewer.h"

namespace kor::test {

constexpr HelpColours kHelpColours = {0x1F, 0x17, 0x1E, 0x70, 0x1A, {0x1B, 0x1C, 0x1D}};
constexpr Attr kTextAttr = kHelpColours.text;
constexpr Attr kCurrentRefAttr = kHelpColours.currentRef;
constexpr Attr kRefAttr = kHelpColours.ref;
// The application's window: columns from 10, rows 7 to 21, 13 text rows.
constexpr int kLeft = 10;
constexpr int kTop = 7;
constexpr int kBottom = 21;

using Shot = std::vector<Cell>;

class HelpViewerTest : public test::ComponentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the image of source to a temporary file and opens it with the application's
  // window; indexColumns as asked.
  void Open(const HelpFileSource& source, std::uint8_t indexColumns = 1);
  void OpenImage(const std::vector<std::uint8_t>& image, std::uint8_t indexColumns = 1);
  bool Show(std::uint16_t topic) { return HelpShowTopic(handle, topic); }

  // Each key is read once; before is run just before it is handed out.
  void Script(std::initializer_list<Key> keys);
  void ScriptWith(Key key, std::function<void()> before);
  std::size_t KeysLeft() const { return keys_.size(); }

  // Readings of the screen as it stood at read n (from 0), or now.
  const Shot& At(std::size_t read) const { return shots.at(read); }
  // The cursor at read n: column and row on the screen.
  std::pair<int, int> CursorAt(std::size_t read) const { return cursors.at(read); }
  void ForgetReads() {
    shots.clear();
    cursors.clear();
  }
  // Inner text row r (from 1), blanks trimmed at the right.
  std::string Line(const Shot& shot, int row) const;
  // The frame title without the frame line.
  std::string TitleOf(const Shot& shot) const;
  // The 11 cells of the page indicator on the bottom frame row.
  std::string IndicatorOf(const Shot& shot) const;
  // The characters drawn in the current cross-reference's colour, rows joined by '|'.
  std::string CurrentRefOf(const Shot& shot) const;
  Rect Inner() const;
  int Right() const { return kLeft + width - 1; }

  std::unique_ptr<TempHelpFile> file;
  HelpHandle handle;
  std::vector<Shot> shots;
  std::vector<std::pair<int, int>> cursors;  // beside each shot
  int width = 60;

 private:
  Key NextKey();
  struct Step {
    Key key;
    std::function<void()> before;
  };
  std::deque<Step> keys_;
};

Shot ScreenNow();
Cell CellOf(const Shot& shot, int col, int row);
// Text lines joined by line breaks, each ending with one.
std::string Lines(const std::vector<std::string>& lines);
// A line with cross-references starting at the given columns (text starts in column 2).
struct PlacedRef {
  int column;
  std::uint16_t target;
  std::string words;
};
std::string LineWithRefs(const std::vector<PlacedRef>& refs);
// Topics named "T1".. with the given texts, all in the index.
HelpFileSource TopicsOf(const std::vector<std::string>& texts);

}  // namespace kor::test
