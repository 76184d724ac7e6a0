// The help viewer's parts shared between its files; not for use outside ui/help.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/help/help_viewer.h"

namespace kor {

constexpr std::uint8_t kHelpMaxPages = 99;
constexpr std::uint8_t kHelpMaxCrossRefs = 50;
constexpr std::uint8_t kHelpEmphasisDepth = 6;

// Attributes stacked above a base; the one in force is the top, or the base when empty.
struct HelpEmphasis {
  Attr base = 0;
  std::uint8_t depth = 0;
  std::array<Attr, kHelpEmphasisDepth> stack{};
};
Attr EmphasisTop(const HelpEmphasis& emphasis);
// A mark of attr ends the innermost emphasis when that is attr, else starts attr on top.
void EmphasisApply(HelpEmphasis& emphasis, Attr attr);

struct HelpPageRef {
  std::uint8_t page = 0;
  int row = 0;           // on its page, from 1
  int column = 0;        // of its first visible character, in the window's inner area
  std::size_t mark = 0;  // offset of its opening cross-reference mark
  std::uint16_t target = 0;
};

// Where the pages and cross-references of the topic on show are, found once per topic.
struct HelpPageMap {
  int rightColumn = 0;  // the last inner column text may use; text starts in column 2
  std::uint8_t page = 1;
  std::uint8_t pageCount = 0;
  // Page n starts at pageStarts[n - 1] and ends where page n + 1 would start.
  std::array<std::size_t, kHelpMaxPages + 1> pageStarts{};
  std::array<HelpEmphasis, kHelpMaxPages> pageEmphasis{};
  std::uint8_t current = 0;  // the current cross-reference, 0 for none
  std::uint8_t crossRefCount = 0;
  std::array<HelpPageRef, kHelpMaxCrossRefs> crossRefs{};
  std::uint8_t lastDrawnPage = 0;  // 0 forces a redraw
};

// Maps the text in help.text. A text without any page gets one empty page.
void BuildPageMap(const HelpRecord& help, HelpPageMap& map);

// Redraws the window's frame with a new title (empty for none).
void DrawHelpFrame(const HelpRecord& help, const FramedWindow& window, const std::string& title);
void ClearHelpWindow(const HelpRecord& help, const Rect& inner);
void DrawHelpPage(const HelpRecord& help, const HelpPageMap& map, const Rect& inner);
void DrawCrossRef(const HelpRecord& help, const HelpPageMap& map, const Rect& inner,
                  std::uint8_t crossRef);
// The cross-reference of the page on show that has a character at row and column of the
// window's inner area; 0 for none.
std::uint8_t CrossRefAt(const HelpRecord& help, const HelpPageMap& map, int row, int column);
// The text cursor on the current cross-reference's first character, or on the page's first
// text cell when there is none.
void PlaceHelpCursor(const HelpPageMap& map, const Rect& inner);
// PgUp / PgDn on the bottom frame row, when the topic has more than one page.
void DrawPageIndicator(const HelpRecord& help, const HelpPageMap& map);

// The cross-reference the current one would give way to: the previous or next one on the
// page (direction -1 or +1), or the one above or below; the current one when there is none.
std::uint8_t NeighbourCrossRef(const HelpPageMap& map, int direction);
std::uint8_t CrossRefOnOtherRow(const HelpPageMap& map, int direction);

// The history keeps the last kHelpHistorySize - 1 places; topic 0 is never kept.
void HistoryPush(HelpHistory& history, const HelpPlace& place);
bool HistoryPop(HelpHistory& history, HelpPlace& place);

// The topic index's blocks, read at its first opening during one HelpShowTopic call.
struct HelpIndexBlocks {
  bool read = false;
  std::vector<std::uint8_t> names;
  std::vector<std::uint16_t> order;
};

enum class HelpIndexOutcome : std::uint8_t {
  Stay,    // the index could not open; nothing changed
  Jump,    // topic holds the chosen topic
  Return,  // back to the topic on show; the frame has its title again
  Close,   // the viewer ends
};

// Runs the topic index in the viewer's window; title is the topic on show's frame title.
HelpIndexOutcome RunHelpIndex(const HelpRecord& help, FramedWindow& window, HelpIndexBlocks& blocks,
                              const std::string& title, std::uint16_t& topic);

}  // namespace kor
