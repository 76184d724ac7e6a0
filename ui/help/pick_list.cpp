#include "ui/help/pick_list.h"

#include <algorithm>
#include <optional>
#include <string>

#include "ui/help/pick_internal.h"

namespace kor {
namespace {

constexpr int kMaxVisibleRows = 9999;
constexpr int kWideIndicator = 14;
constexpr int kNarrowIndicator = 5;
constexpr int kNoIndicatorWidth = 5;  // an inner width of this or less has no room for one
constexpr char kIndicatorTemplate[] = " || for more ";
constexpr std::uint8_t kArrowUp = 24;
constexpr std::uint8_t kArrowDown = 25;
constexpr std::size_t kTopRightCorner = 2;
constexpr std::size_t kBottomRightCorner = 3;
constexpr std::size_t kHorizontalChar = 4;
constexpr std::size_t kVerticalChar = 5;
constexpr std::uint8_t kTrack = 0xB0;  // light shade
constexpr std::uint8_t kThumb = 0xDB;  // full block

// The working state of one call. Items run down the first column, then down the next; row
// and col place the current item in the window, top is the matrix row shown on row 1.
struct PickList {
  const PickItemText* itemText = nullptr;
  PickColours colours{};
  int left = 0, top0 = 0, width = 0, bottom = 0;  // L, T0, W and the bottom frame row B
  bool framed = false;
  std::uint8_t horizontal = ' ';
  int columns = 1;
  int count = 0;        // N
  int columnWidth = 0;  // CW
  int matrixRows = 0;   // M
  int visible = 0;      // V
  int lastTop = 0;      // X
  bool wrap = false;
  int moreLength = 0;  // 0 when the "more" indicator is not shown
  int moreCol = 0;
  int barCol = 0;  // the scroll bar's column on the right frame line; 0 for none
  std::uint8_t vertical = ' ';
  int top = 1, row = 1, col = 1;

  int ItemAt(int r, int c) const { return top + (c - 1) * matrixRows + r - 1; }
  int Current() const { return ItemAt(row, col); }
};

// Whatever a hook changes meanwhile, a call leaves the settings as it found them.
struct SettingsKeeper {
  SettingsKeeper() = default;
  SettingsKeeper(const SettingsKeeper&) = delete;
  SettingsKeeper& operator=(const SettingsKeeper&) = delete;
  ~SettingsKeeper() { PickColumns() = columns; }
  std::uint8_t columns = PickColumns();
};

std::optional<PickList> Setup(FramedWindow* window, const PickItemText& itemText,
                              std::uint16_t itemCount, const PickColours& colours) {
  if (!PickReady() || !itemText || !window || PickColumns() == 0) return std::nullopt;
  if (!WindowIsShown(window)) WindowShow(window);
  if (!WindowIsShown(window)) return std::nullopt;
  PickList list;
  list.itemText = &itemText;
  list.colours = {MapAttr(colours.item),        MapAttr(colours.frame),
                  MapAttr(colours.search),      MapAttr(colours.current),
                  MapAttr(colours.altItem),     MapAttr(colours.altCurrent),
                  MapAttr(colours.unselectable)};
  const Rect& inner = window->inner;
  list.left = inner.x1;
  list.top0 = inner.y1;
  list.width = inner.x2 - inner.x1 + 1;
  list.bottom = inner.y2 + 1;
  list.framed = window->frame.framed;
  list.horizontal = window->frameChars[kHorizontalChar];
  list.columns = PickColumns();
  list.count = itemCount;
  list.columnWidth = list.width / list.columns;
  list.matrixRows = std::min((list.count + list.columns - 1) / list.columns, list.count);
  list.visible = std::min({inner.y2 - inner.y1 + 1, list.count, kMaxVisibleRows, list.matrixRows});
  if (list.visible <= 0) return std::nullopt;
  list.lastTop = list.matrixRows - list.visible + 1;
  list.wrap = list.lastTop == 1;
  if (list.framed && list.matrixRows > list.visible && list.width > kNoIndicatorWidth) {
    list.moreLength = list.width > kWideIndicator ? kWideIndicator : kNarrowIndicator;
    list.moreCol = list.left + list.width - list.moreLength;
  }
  if (PickMouseEnabled() && list.framed && list.lastTop > 1 && list.visible >= 2) {
    list.barCol = window->frame.x2;
    list.vertical = window->frameChars[kVerticalChar];
  }
  return list;
}

// Puts item on screen, keeping top where it can: its row and column within the window.
void Place(PickList& list, int item) {
  const int k = (item - 1) % list.matrixRows + 1;
  if (list.top > k) {
    list.top = k;
  } else if (list.top + list.visible <= k) {
    list.top = k - list.visible + 1;
  }
  list.row = k - list.top + 1;
  list.col = (item - k) / list.matrixRows + 1;
}

void StartAt(PickList& list, int choice, int firstRow) {
  if (choice == 0 || choice > list.count) {
    choice = 1;
    firstRow = 1;
  }
  list.top = std::min(std::max(firstRow, 1), choice);
  list.top = std::min((list.top - 1) % list.matrixRows + 1, list.lastTop);
  Place(list, choice);
}

void DrawItem(const PickList& list, int r, int c, bool current) {
  const int item = list.ItemAt(r, c);
  std::string text =
      item <= list.count ? (*list.itemText)(static_cast<std::uint16_t>(item)) : std::string();
  text.resize(static_cast<std::size_t>(list.columnWidth), ' ');
  const int x = list.left + (c - 1) * list.columnWidth;
  const int y = list.top0 + r - 1;
  ScreenWrite(x, y, text, current ? list.colours.current : list.colours.item);
  if (current) CursorMove(x, y);
}

void DrawIndicator(const PickList& list) {
  if (list.moreLength == 0) return;
  std::string text(kIndicatorTemplate, static_cast<std::size_t>(list.moreLength - 1));
  text[1] = static_cast<char>(list.top > 1 ? kArrowUp : ' ');
  text[2] = static_cast<char>(list.top < list.lastTop ? kArrowDown : ' ');
  ScreenWrite(list.moreCol, list.bottom, text, list.colours.frame);
}

// The rows between the scroll bar's two arrows; the thumb's row among them for a top row.
int TrackLength(const PickList& list) {
  return list.visible - 2;
}
int ThumbRow(const PickList& list, int top) {
  return 1 + (top - 1) * (TrackLength(list) - 1) / (list.lastTop - 1);
}

// On the right frame line: an arrow at each end, the track between them, the thumb where the
// top row lies in the list.
void DrawScrollBar(const PickList& list) {
  if (list.barCol == 0) return;
  const Attr attr = list.colours.frame;
  ScreenWriteRepeat(list.barCol, list.top0, kArrowUp, 1, attr);
  ScreenWriteRepeat(list.barCol, list.top0 + list.visible - 1, kArrowDown, 1, attr);
  for (int r = 1; r <= TrackLength(list); ++r) {
    const bool thumb = r == ThumbRow(list, list.top);
    ScreenWriteRepeat(list.barCol, list.top0 + r, thumb ? kThumb : kTrack, 1, attr);
  }
}

void DrawAll(const PickList& list) {
  for (int c = 1; c <= list.columns; ++c) {
    for (int r = 1; r <= list.visible; ++r) DrawItem(list, r, c, r == list.row && c == list.col);
  }
  DrawIndicator(list);
  DrawScrollBar(list);
}

// Up, Down, the page keys, Home and End work on rows; in a column that ends early a move onto
// an empty cell lands on the last item.
void MoveRows(PickList& l, PickCmd command) {
  switch (command) {
    case PickCmd::Up:
      if (l.row > 1) {
        --l.row;
      } else if (l.top > 1) {
        --l.top;
      } else if (l.wrap) {
        l.row = l.visible;
      }
      break;
    case PickCmd::Down:
      if (l.row < l.visible) {
        ++l.row;
      } else if (l.top < l.lastTop) {
        ++l.top;
      } else if (l.wrap) {
        l.row = 1;
      }
      break;
    case PickCmd::PageUp:
      if (l.top > 1) {
        l.top = std::max(l.top - (l.visible - l.row + 1), 1);
        l.row = 1;
      } else if (l.row > 1) {
        l.row = 1;
      } else if (l.wrap) {
        l.top = l.lastTop;
        l.row = l.visible;
      }
      break;
    case PickCmd::PageDown:
      if (l.top < l.lastTop) {
        l.top = std::min(l.top + l.row, l.lastTop);
        l.row = l.visible;
      } else if (l.row < l.visible) {
        l.row = l.visible;
      } else if (l.wrap) {
        l.top = 1;
        l.row = 1;
      }
      break;
    default:
      break;
  }
  if (l.Current() > l.count) Place(l, l.count);
}

// With one column Left and Right are Up and Down; with more they step to the neighbouring
// column on the same row and stop at the first and last column and before an empty cell.
void MoveAcross(PickList& list, PickCmd command) {
  if (list.columns == 1) {
    MoveRows(list, command == PickCmd::Left ? PickCmd::Up : PickCmd::Down);
  } else if (command == PickCmd::Left && list.col > 1) {
    --list.col;
  } else if (command == PickCmd::Right && list.col < list.columns &&
             list.ItemAt(list.row, list.col + 1) <= list.count) {
    ++list.col;
  }
}

void Move(PickList& list, PickCmd command) {
  switch (command) {
    case PickCmd::Left:
    case PickCmd::Right:
      MoveAcross(list, command);
      break;
    case PickCmd::First:
      list.top = 1;
      Place(list, 1);
      break;
    case PickCmd::Last:
      list.top = list.lastTop;
      Place(list, list.count);
      break;
    default:
      MoveRows(list, command);
      break;
  }
}

// The track's row the top row goes to: the first row jumps to the list's top, the last to
// its last top row.
void Jump(PickList& list, int trackRow) {
  const int length = TrackLength(list);
  const int top = length <= 1 ? 1 : 1 + (trackRow - 1) * (list.lastTop - 1) / (length - 1);
  list.top = std::clamp(top, 1, list.lastTop);
  while (list.Current() > list.count && list.row > 1) --list.row;
}

// A click on an item picks it; on the scroll bar its arrows move as Up and Down, and its track
// jumps there; anywhere else it does nothing. True when the click picked an item.
bool Click(PickList& list) {
  if (!PickMouseEnabled()) return false;
  const int r = Mouse().eventRow - list.top0 + 1;
  const int x = Mouse().eventCol - list.left;
  if (r < 1 || r > list.visible) return false;
  if (list.barCol != 0 && Mouse().eventCol == list.barCol) {
    if (r == 1 || r == list.visible) {
      Move(list, r == 1 ? PickCmd::Up : PickCmd::Down);
    } else {
      Jump(list, r - 1);
    }
    return false;
  }
  if (x < 0 || x >= list.columnWidth * list.columns) return false;
  const int c = x / list.columnWidth + 1;
  if (list.ItemAt(r, c) > list.count) return false;
  list.row = r;
  list.col = c;
  return true;
}

bool EndsLoop(PickCmd command) {
  return command == PickCmd::Cancel || command == PickCmd::Choose ||
         (command >= PickCmd::User1 && command <= PickCmd::User4);
}

bool Moves(PickCmd command) {
  return (command >= PickCmd::Up && command <= PickCmd::Right) || command == PickCmd::First ||
         command == PickCmd::Last;
}

// Reads and acts on commands until one ends the loop; the whole list is redrawn only when
// the top row changes, else just the two items whose highlight changed.
void ChoiceLoop(PickList& list) {
  int drawnTop = 0;
  int drawnRow = list.row, drawnCol = list.col;
  for (;;) {
    if (list.top != drawnTop) {
      DrawAll(list);
      drawnTop = list.top;
    } else if (list.row != drawnRow || list.col != drawnCol) {
      DrawItem(list, drawnRow, drawnCol, false);
      DrawItem(list, list.row, list.col, true);
    }
    drawnRow = list.row;
    drawnCol = list.col;
    const auto current = static_cast<std::uint16_t>(list.Current());
    if (PickItemHook()) PickItemHook()(current);
    Key lastKey = 0;
    PickCmd command = ReadTableCommand<PickCmd>(PickKeyTable(), PickKeyReader(), lastKey);
    if (command == PickCmd::Click && Click(list)) command = PickCmd::Choose;
    PickSetLastCommand(command);
    if (EndsLoop(command)) return;
    if (Moves(command)) {
      Move(list, command);
    } else if (command == PickCmd::Help && PickHelpHook()) {
      PickHelpHook()(kPickHelpComponent, *list.itemText, current);
    }
  }
}

void Erase(const PickList& list) {
  DrawItem(list, list.row, list.col, false);
  ScreenWriteRepeat(list.moreCol, list.bottom, list.horizontal, list.moreLength,
                    list.colours.frame);
  if (list.barCol == 0) return;
  for (int r = 0; r < list.visible; ++r) {
    ScreenWriteRepeat(list.barCol, list.top0 + r, list.vertical, 1, list.colours.frame);
  }
}

}  // namespace

void DrawPickList(FramedWindow* window, const PickItemText& itemText, std::uint16_t itemCount,
                  const PickColours& colours, std::uint16_t choice, std::uint16_t firstRow) {
  const SettingsKeeper keeper;
  std::optional<PickList> list = Setup(window, itemText, itemCount, colours);
  if (!list) return;
  StartAt(*list, choice, firstRow);
  DrawAll(*list);
  // An unframed window has no corners: its last column holds items.
  if (!list->framed) return;
  const WindowFrame& f = window->frame;
  const Attr attr = list->colours.frame;
  ScreenWriteRepeat(f.x2, f.y1, window->frameChars[kTopRightCorner], 1, attr);
  ScreenWriteRepeat(f.x2, f.y2, window->frameChars[kBottomRightCorner], 1, attr);
}

void RunPickList(FramedWindow* window, const PickItemText& itemText, std::uint16_t itemCount,
                 const PickColours& colours, bool eraseOnExit, std::uint16_t& choice,
                 std::uint16_t& firstRow) {
  const SettingsKeeper keeper;
  std::optional<PickList> list = Setup(window, itemText, itemCount, colours);
  if (!list) return;
  const CursorKeeper cursor;
  CursorSetShape(CursorShape::Hidden);
  const BreakCheckOff breakCheckOff;
  StartAt(*list, choice, firstRow);
  ChoiceLoop(*list);
  choice = static_cast<std::uint16_t>(list->Current());
  firstRow = static_cast<std::uint16_t>(list->top);
  if (eraseOnExit) Erase(*list);
}

}  // namespace kor
