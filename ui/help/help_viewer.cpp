#include "ui/help/help_viewer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "sys/allocation.h"
#include "sys/file_system.h"
#include "sys/search_path.h"
#include "ui/help/help_viewer_internal.h"

namespace kor {
namespace {

constexpr KeyBinding<HelpCmd> kDefaultBindings[] = {
    {kKeyUp, HelpCmd::RefAbove},
    {kKeyDown, HelpCmd::RefBelow},
    {kKeyPgUp, HelpCmd::PageUp},
    {kKeyPgDn, HelpCmd::PageDown},
    {kKeyLeft, HelpCmd::RefPrevious},
    {kKeyRight, HelpCmd::RefNext},
    {kKeyAltF1, HelpCmd::PreviousTopic},
    {kKeyHome, HelpCmd::FirstPage},
    {kKeyEnd, HelpCmd::LastPage},
    {kKeyF1, HelpCmd::Index},
    {CtrlKey('E'), HelpCmd::RefAbove},
    {CtrlKey('W'), HelpCmd::RefAbove},
    {CtrlKey('X'), HelpCmd::RefBelow},
    {CtrlKey('Z'), HelpCmd::RefBelow},
    {CtrlKey('R'), HelpCmd::PageUp},
    {CtrlKey('C'), HelpCmd::PageDown},
    {CtrlKey('S'), HelpCmd::RefPrevious},
    {CtrlKey('D'), HelpCmd::RefNext},
    {kKeyEsc, HelpCmd::Close},
    {kKeyEnter, HelpCmd::Follow},
    {CtrlKey('Q'), CtrlKey('R'), HelpCmd::FirstPage},
    {CtrlKey('Q'), CtrlKey('C'), HelpCmd::LastPage},
    {kMouseLeft, HelpCmd::Mouse},
    {kMouseRight, HelpCmd::Close},
    {kMouseLeftRight, HelpCmd::Index},
};
static_assert(KeyTableLength(kDefaultBindings) <= kHelpKeyTableSize);
constexpr auto kDefaultKeyTable = MakeKeyTable<kHelpKeyTableSize>(kDefaultBindings);

struct HelpModule {
  HelpSettings settings;
  std::array<std::uint8_t, kHelpKeyTableSize> keyTable = kDefaultKeyTable;
  std::string dataDirectory;
};

HelpModule helpModule;

bool HandleValid(const HelpHandle& handle) {
  return handle && handle->file && HelpIdentificationMatches(handle->header);
}

// The error_code overload reports a failed lookup as an empty string instead of throwing, and
// FoundIn then passes over it.
std::string ExecutableDirectory() {
  std::error_code error;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : exe.parent_path().string();
}

bool FoundIn(const std::string& directory, const std::string& name, std::string& path) {
  // Without this test an empty directory would turn the candidate into "/name", a file in the
  // root.
  if (directory.empty()) return false;
  const std::string candidate = directory + "/" + name;
  if (!FileExists(candidate)) return false;
  path = candidate;
  return true;
}

// Empty when the directory is relative and the executable's own cannot be found.
std::string DataDirectory() {
  const std::filesystem::path data(helpModule.dataDirectory);
  if (data.empty() || data.is_absolute()) return data.string();
  const std::string executable = ExecutableDirectory();
  return executable.empty() ? std::string() : (executable / data).lexically_normal().string();
}

bool FindHelpFile(const std::string& name, std::string& path) {
  if (name.empty()) return false;
  if (FileExists(name)) {
    path = name;
    return true;
  }
  if (FoundIn(ExecutableDirectory(), name, path)) return true;
  for (const std::string& directory : SearchPathEntries()) {
    if (FoundIn(directory, name, path)) return true;
  }
  return FoundIn(DataDirectory(), name, path);
}

// The number wanted is cut to what fits: a width of 80 and a nameSize of 21 give 76 / 20 = 3. The
// first test keeps the divisor above zero and the dividend from going negative. The result can be
// 0 when not even one column fits.
std::uint8_t IndexColumns(const HelpFileHeader& header, std::uint8_t wanted) {
  if (header.nameSize <= 1 || header.windowWidth < 4) return 0;
  const int fit = (header.windowWidth - 4) / (header.nameSize - 1);
  return static_cast<std::uint8_t>(std::min<int>(wanted, fit));
}

std::string Title(const HelpRecord& help, std::uint16_t topic) {
  const std::string name = ReadTopicName(*help.file, help.header, topic);
  // An unnamed topic stays without blanks, so that the frame gets no title at all.
  return name.empty() ? name : " " + name + " ";
}

// How one command of the viewer left it: going on, closed by the operator, or failed.
enum class ViewerStep : std::uint8_t { Go, Closed, Failed };

// One HelpShowTopic call: the window, the topic on show and its page map.
struct Viewer {
  HelpRecord& help;
  FramedWindow& window;
  std::uint16_t topic = 0;
  HelpPageMap map;
  std::uint8_t handedOver = 0;  // from the history, for the next page drawn
  HelpIndexBlocks blocks;

  HelpPlace Here() const { return {topic, map.page, map.current}; }
};

// The new map has page 1 and lastDrawnPage 0, so RunViewer draws the topic on its next round. On
// false each caller ends the viewer, since text and map may no longer belong together.
bool Load(Viewer& v, std::uint16_t topic) {
  if (topic == 0 || topic > v.help.header.topicCount) return false;
  if (!LoadTopicText(*v.help.file, v.help.header, topic, v.help.text)) return false;
  v.topic = topic;
  BuildPageMap(v.help, v.map);
  DrawHelpFrame(v.help, v.window, Title(v.help, topic));
  return true;
}

// Makes the reference handed over current if it lies on this page, else the first one on the page,
// else none. The choice comes before the drawing because DrawHelpPage colours the current
// reference.
void ShowPage(Viewer& v) {
  HelpPageMap& map = v.map;
  const auto onPage = [&](std::uint8_t ref) {
    return ref >= 1 && ref <= map.crossRefCount && map.crossRefs[ref - 1U].page == map.page;
  };
  map.current = 0;
  if (onPage(v.handedOver)) {
    map.current = v.handedOver;
  } else {
    for (std::uint8_t ref = 1; ref <= map.crossRefCount && map.current == 0; ++ref) {
      if (onPage(ref)) map.current = ref;
    }
  }
  // Used up even when it did not fit, so that it can't select a reference on some later page.
  v.handedOver = 0;
  DrawHelpPage(v.help, map, v.window.inner);
  DrawPageIndicator(v.help, map);
  map.lastDrawnPage = map.page;
}

// Current changes first, because DrawCrossRef takes its colour from it: the old reference then
// gets the plain colour and the new one the highlight. With no current reference the search
// returns 0 as well, so the early return also keeps 0 from being used as a reference number.
void MoveTo(Viewer& v, std::uint8_t crossRef) {
  const std::uint8_t old = v.map.current;
  if (crossRef == old) return;
  v.map.current = crossRef;
  DrawCrossRef(v.help, v.map, v.window.inner, old);
  DrawCrossRef(v.help, v.map, v.window.inner, crossRef);
}

ViewerStep OpenIndex(Viewer& v) {
  std::uint16_t chosen = 0;
  switch (RunHelpIndex(v.help, v.window, v.blocks, Title(v.help, v.topic), chosen)) {
    case HelpIndexOutcome::Stay:
      return ViewerStep::Go;
    case HelpIndexOutcome::Jump:
      HistoryPush(v.help.history, v.Here());
      return Load(v, chosen) ? ViewerStep::Go : ViewerStep::Failed;
    case HelpIndexOutcome::Return:
      v.handedOver = v.map.current;
      v.map.lastDrawnPage = 0;
      return ViewerStep::Go;
    case HelpIndexOutcome::Close:
      break;
  }
  return ViewerStep::Closed;
}

ViewerStep Follow(Viewer& v) {
  if (v.map.current == 0) return ViewerStep::Go;
  const std::uint16_t target = v.map.crossRefs[v.map.current - 1U].target;
  if (target == 0) return OpenIndex(v);
  HistoryPush(v.help.history, v.Here());
  return Load(v, target) ? ViewerStep::Go : ViewerStep::Failed;
}

// With the mouse on, a click on a cross-reference makes it current and follows it; a click
// anywhere else does nothing.
ViewerStep Click(Viewer& v) {
  if (!helpModule.settings.mouseEnabled) return ViewerStep::Go;
  const Rect& inner = v.window.inner;
  const std::uint8_t ref =
      CrossRefAt(v.help, v.map, Mouse().eventRow - inner.y1 + 1, Mouse().eventCol - inner.x1 + 1);
  if (ref == 0) return ViewerStep::Go;
  MoveTo(v, ref);
  return Follow(v);
}

ViewerStep GoBack(Viewer& v) {
  HelpPlace place;
  if (!HistoryPop(v.help.history, place)) return ViewerStep::Go;
  if (!Load(v, place.topic)) return ViewerStep::Failed;
  v.map.page = std::clamp<std::uint8_t>(place.page, 1, v.map.pageCount);
  v.handedOver = place.crossRef;
  return ViewerStep::Go;
}

ViewerStep Act(Viewer& v, HelpCmd command) {
  HelpPageMap& map = v.map;
  switch (command) {
    case HelpCmd::RefAbove:
    case HelpCmd::RefBelow:
      MoveTo(v, CrossRefOnOtherRow(map, command == HelpCmd::RefAbove ? -1 : 1));
      break;
    case HelpCmd::RefPrevious:
    case HelpCmd::RefNext:
      MoveTo(v, NeighbourCrossRef(map, command == HelpCmd::RefPrevious ? -1 : 1));
      break;
    case HelpCmd::PageUp:
      if (map.page > 1) --map.page;
      break;
    case HelpCmd::PageDown:
      if (map.page < map.pageCount) ++map.page;
      break;
    case HelpCmd::FirstPage:
      map.page = 1;
      break;
    case HelpCmd::LastPage:
      map.page = map.pageCount;
      break;
    case HelpCmd::Follow:
      return Follow(v);
    case HelpCmd::PreviousTopic:
      return GoBack(v);
    case HelpCmd::Index:
      return OpenIndex(v);
    case HelpCmd::Mouse:
      return Click(v);
    default:
      if (command == HelpCmd::Close || (command >= HelpCmd::User1 && command <= HelpCmd::User4)) {
        HistoryPush(v.help.history, v.Here());
        return ViewerStep::Closed;
      }
      break;
  }
  return ViewerStep::Go;
}

bool RunViewer(Viewer& v) {
  const KeyReader reader =
      helpModule.settings.keyReader ? helpModule.settings.keyReader : KeyReader(ReadKey);
  for (;;) {
    if (v.map.page != v.map.lastDrawnPage) ShowPage(v);
    PlaceHelpCursor(v.map, v.window.inner);
    Key lastKey = 0;
    const ViewerStep pass = Act(v, ReadTableCommand<HelpCmd>(helpModule.keyTable, reader, lastKey));
    if (pass != ViewerStep::Go) return pass == ViewerStep::Closed;
  }
}

}  // namespace

void HelpViewerInit() {
  helpModule = HelpModule{};
}

std::string& HelpDataDirectory() {
  return helpModule.dataDirectory;
}

KeyReader& HelpKeyReader() {
  return helpModule.settings.keyReader;
}
bool& HelpMouseEnabled() {
  return helpModule.settings.mouseEnabled;
}

std::array<std::uint8_t, kHelpKeyTableSize>& HelpKeyTable() {
  return helpModule.keyTable;
}

int HelpOpen(const std::string& fileName, std::uint8_t leftColumn, std::uint8_t topRow,
             std::uint8_t bottomRow, std::uint8_t indexColumns, const HelpColours& colours,
             HelpHandle& handle) {
  // Closes a file still open in the handle. The new record stays in a local until all has
  // succeeded, so each early return frees it and leaves the handle empty.
  handle.reset();
  std::string path;
  if (!FindHelpFile(fileName, path)) return kHelpFileNotFound;
  HelpHandle help;
  if (!TryAllocate([&] { help = std::make_unique<HelpRecord>(); })) return kHelpOutOfMemory;
  if (const int result = HelpFileOpen(path, help->file); result != 0) return result;
  if (const int result = HelpReadHeader(*help->file, help->header); result != 0) return result;
  if (!TryAllocate([&] { help->text.assign(help->header.textBufferSize, 0); })) {
    return kHelpOutOfMemory;
  }
  help->indexColumns = IndexColumns(help->header, indexColumns);
  help->topRow = topRow;
  help->leftColumn = leftColumn;
  // Both rows count: rows 5 to 20 give a height of 16, of which 14 hold text.
  help->height = static_cast<std::uint8_t>(bottomRow - topRow + 1);
  help->colours = colours;
  help->frameChars = CurrentFrameChars();
  handle = std::move(help);
  return 0;
}

bool HelpShowTopic(HelpHandle& handle, std::uint16_t topic) {
  if (!HandleValid(handle) || topic == 0 || topic > handle->header.topicCount) return false;
  HelpRecord& help = *handle;
  const FrameChars frameBefore = CurrentFrameChars();
  if (!LoadTopicText(*help.file, help.header, topic, help.text)) return false;
  SetCurrentFrameChars(help.frameChars);
  std::unique_ptr<FramedWindow> window;
  const int x1 = help.leftColumn;
  const int y1 = help.topRow;
  if (!WindowMake(window, {.area = {x1, y1, x1 + help.header.windowWidth - 1, y1 + help.height - 1},
                           .framed = help.framed,
                           .clearOnShow = true,
                           .keepContents = false,
                           .windowAttr = help.colours.text,
                           .frameAttr = help.colours.frame,
                           .headerAttr = help.colours.title,
                           .header = Title(help, topic)}) ||
      !WindowShow(window.get())) {
    WindowDispose(window);
    SetCurrentFrameChars(frameBefore);
    return false;
  }
  CursorSetShape(CursorShape::Hidden);
  bool result = false;
  {
    Viewer viewer{help, *window, topic, {}, 0, {}};
    BuildPageMap(help, viewer.map);
    result = RunViewer(viewer);
  }
  WindowHideTop();
  WindowDispose(window);
  SetCurrentFrameChars(frameBefore);
  return result;
}

void HelpClose(HelpHandle& handle) {
  if (!HandleValid(handle)) return;
  handle.reset();
}

}  // namespace kor
