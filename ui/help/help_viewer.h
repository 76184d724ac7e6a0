// The help viewer: one topic of a help file at a time in a framed window, page by page, with
// its cross-references highlighted and followed, a history to go back through, and the topic
// index (F1). HelpOpen opens the file once per help request, HelpShowTopic runs the viewer and
// HelpClose closes the file again.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/help/help_file.h"
#include "ui/screen/key_table.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {

// One attribute per role, in the order of the eight bytes a help colour set has.
struct HelpColours {
  Attr frame = 0;  // the frame and the page indicator
  Attr text = 0;
  Attr title = 0;
  Attr currentRef = 0;
  Attr ref = 0;
  std::array<Attr, 3> emphasis{};  // under emphasis marks 1, 2 and 3
};

// The help viewer's commands, as its key table gives them; None and Char come from ReadCommand.
enum class HelpCmd : std::uint8_t {
  None = 0,
  Char = 1,
  RefAbove = 2,
  RefBelow = 3,
  PageUp = 4,
  PageDown = 5,
  RefPrevious = 6,
  RefNext = 7,
  Close = 8,
  Follow = 9,
  PreviousTopic = 10,
  FirstPage = 11,
  LastPage = 12,
  Index = 13,
  Mouse = 14,
  // Not bound in the table; they close the viewer like Close.
  User1 = 15,
  User4 = 18,
};

// HelpOpen results besides 0 and the file errors.
constexpr int kHelpFileNotFound = 2;
constexpr int kHelpOutOfMemory = 203;

constexpr std::size_t kHelpKeyTableSize = 111;  // room behind the entries for added bindings
constexpr std::size_t kHelpHistorySize = 20;    // a ring, so it holds one place less

// A place to go back to.
struct HelpPlace {
  std::uint16_t topic = 0;
  std::uint8_t page = 0;
  std::uint8_t crossRef = 0;
};

struct HelpHistory {
  std::array<HelpPlace, kHelpHistorySize> slots{};
  std::uint8_t head = 0;
  std::uint8_t tail = 0;
};

// A help file open for viewing.
struct HelpRecord {
  std::vector<std::uint8_t> text;  // textBufferSize bytes: the topic on show
  HelpFileHeader header;           // its identification also marks the record valid
  std::uint8_t topRow = 0;
  std::uint8_t leftColumn = 0;
  std::uint8_t height = 0;  // frame included
  std::uint8_t indexColumns = 0;
  HelpColours colours{};
  FrameChars frameChars{};  // the frame set when the file was opened
  bool framed = true;
  bool pageIndicator = true;
  HelpHistory history;
  std::unique_ptr<HelpFile> file;
};

// Empty when no file is open.
using HelpHandle = std::unique_ptr<HelpRecord>;

// The help viewer's key reader and settings as they start; HelpViewerInit puts them back.
struct HelpSettings {
  KeyReader keyReader = ReadKey;
  bool mouseEnabled = false;  // a click (command 14) follows the cross-reference under it
};

// Resets the key reader and the key table.
void HelpViewerInit();
KeyReader& HelpKeyReader();
bool& HelpMouseEnabled();
std::array<std::uint8_t, kHelpKeyTableSize>& HelpKeyTable();

// The directory searched last for a help file, after PATH; a relative one is taken from the
// directory of the program's executable. Empty (the start value): none.
std::string& HelpDataDirectory();

// Looks for fileName as given, then in the directory of the program's executable, then in
// each directory of PATH, then in HelpDataDirectory. 0 with handle set, or: 2 not found (or
// an empty name), 203 out of memory, 100 shorter than the header, 106 not a help file, else
// the file-system error number. handle is empty on failure.
int HelpOpen(const std::string& fileName, std::uint8_t leftColumn, std::uint8_t topRow,
             std::uint8_t bottomRow, std::uint8_t indexColumns, const HelpColours& colours,
             HelpHandle& handle);
// Shows topic until the operator closes the viewer (true). False when nothing could be shown
// or a topic failed to load on the way, which closes the viewer at once.
bool HelpShowTopic(HelpHandle& handle, std::uint16_t topic);
// Closes the file and empties the handle; an empty or invalid handle is left alone.
void HelpClose(HelpHandle& handle);

}  // namespace kor
