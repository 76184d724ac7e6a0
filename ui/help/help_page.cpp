#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/help/help_token.h"
#include "ui/help/help_viewer_internal.h"

namespace kor {
namespace {

constexpr int kFirstTextColumn = 2;
// At this width the 11 characters start 3 columns from the left edge and leave 3 at the right,
// corners included.
constexpr int kIndicatorMinWidth = 17;
constexpr std::size_t kIndicatorLength = 11;
constexpr int kIndicatorFromRight = 14;
constexpr std::size_t kHorizontal = 4;

// Every read of the text goes through here: behind the buffer the text has ended.
HelpToken TokenAt(const HelpRecord& help, std::size_t offset) {
  return HelpTokenAt(help.text, offset);
}

Attr EmphasisColour(const HelpRecord& help, std::uint8_t mark) {
  return help.colours.emphasis[mark - 1U];
}

// A character at a position of the page; nothing goes beyond the right column or the window.
void PutChar(const HelpPageMap& map, const Rect& inner, int row, int column, std::uint8_t ch,
             Attr attr) {
  if (column > map.rightColumn || row < 1 || row > inner.y2 - inner.y1 + 1) return;
  ScreenWrite(inner.x1 + column - 1, inner.y1 + row - 1, std::string(1, static_cast<char>(ch)),
              MapAttr(attr));
}

class PageMapBuilder {
 public:
  PageMapBuilder(const HelpRecord& help, HelpPageMap& map)
      : help_(help), map_(map), rowsPerPage_(help.height - 2) {
    emphasis_.base = help.colours.text;
    pageEmphasis_ = emphasis_;
  }

  void Run() {
    for (std::size_t p = 0;; ++p) {
      if (!Take(p)) break;
    }
    // Equal start and end offsets let DrawHelpPage write no text, and a pageCount of at least 1
    // keeps page - 1 a valid index.
    if (map_.pageCount == 0) {
      // Nothing but marks: show one empty page.
      map_.pageStarts[0] = map_.pageStarts[1] = pageStart_;
      map_.pageEmphasis[0] = pageEmphasis_;
      map_.pageCount = 1;
    }
  }

 private:
  // False when the map is complete.
  bool Take(std::size_t& p) {
    const HelpToken token = TokenAt(help_, p);
    switch (token.kind) {
      case HelpTokenKind::Emphasis:
        EmphasisApply(emphasis_, EmphasisColour(help_, token.byte));
        break;
      case HelpTokenKind::CrossRef:
        EmphasisApply(emphasis_, help_.colours.ref);
        break;
      case HelpTokenKind::Target:
        Record(p + token.length, token.topic);
        p += token.length - 1;
        break;
      case HelpTokenKind::LineBreak:
        ++row_;
        column_ = kFirstTextColumn;
        if (row_ >= rowsPerPage_) return EndPage(p);
        break;
      case HelpTokenKind::PageBreak:
        if (p == pageStart_) {
          pageStart_ = p + 1;
          break;
        }
        column_ = kFirstTextColumn;
        return EndPage(p);
      case HelpTokenKind::End:
        if (p != pageStart_) EndPage(p);
        return false;
      case HelpTokenKind::Char:
        ++column_;
        break;
    }
    return true;
  }

  // mark: the cross-reference's opening mark, which follows its target.
  void Record(std::size_t mark, std::uint16_t topic) {
    if (map_.crossRefCount >= kHelpMaxCrossRefs) return;
    map_.crossRefs[map_.crossRefCount++] = {static_cast<std::uint8_t>(map_.pageCount + 1), row_ + 1,
                                            column_, mark, topic};
  }

  // False when the page limit is reached: text behind it is never shown.
  bool EndPage(std::size_t p) {
    if (map_.pageCount == kHelpMaxPages) return false;
    map_.pageStarts[map_.pageCount] = pageStart_;
    map_.pageEmphasis[map_.pageCount] = pageEmphasis_;
    ++map_.pageCount;
    pageStart_ = p + 1;
    // The next page's start doubles as this page's end; the extra array element holds it for page
    // 99.
    map_.pageStarts[map_.pageCount] = pageStart_;
    // Emphasis may run on across a page end, so the next page starts with whatever is open now.
    pageEmphasis_ = emphasis_;
    row_ = 0;
    return true;
  }

  const HelpRecord& help_;
  HelpPageMap& map_;
  const int rowsPerPage_;
  HelpEmphasis emphasis_;
  HelpEmphasis pageEmphasis_;
  std::size_t pageStart_ = 0;
  int row_ = 0;
  int column_ = kFirstTextColumn;
};

// References are numbered from 1 in text order and the walk wraps: of 5, number 5 steps forward to
// 1 and 1 steps back to 5.
std::uint8_t Step(const HelpPageMap& map, std::uint8_t crossRef, int direction) {
  if (direction < 0)
    return crossRef == 1 ? map.crossRefCount : static_cast<std::uint8_t>(crossRef - 1);
  return crossRef == map.crossRefCount ? 1 : static_cast<std::uint8_t>(crossRef + 1);
}

const HelpPageRef& Ref(const HelpPageMap& map, std::uint8_t crossRef) {
  return map.crossRefs[crossRef - 1U];
}

bool OnPage(const HelpPageMap& map, std::uint8_t crossRef) {
  return Ref(map, crossRef).page == map.page;
}

// Rows start again at 1 on each page, so the page has to match too.
bool SameRow(const HelpPageMap& map, std::uint8_t a, std::uint8_t b) {
  return Ref(map, a).page == Ref(map, b).page && Ref(map, a).row == Ref(map, b).row;
}

}  // namespace

Attr EmphasisTop(const HelpEmphasis& emphasis) {
  return emphasis.depth == 0 ? emphasis.base : emphasis.stack[emphasis.depth - 1U];
}

// Marks A B B A end back at the base, but A B A stacks three levels, because only the top is
// compared. With all six levels in use, a mark that differs from the top is ignored.
void EmphasisApply(HelpEmphasis& emphasis, Attr attr) {
  if (emphasis.depth > 0 && EmphasisTop(emphasis) == attr) {
    --emphasis.depth;
  } else if (emphasis.depth < kHelpEmphasisDepth) {
    emphasis.stack[emphasis.depth++] = attr;
  }
}

void BuildPageMap(const HelpRecord& help, HelpPageMap& map) {
  map = HelpPageMap{};
  // A window 80 wide has 78 columns inside its frame; text may use 2 to 77, leaving one blank at
  // each side.
  map.rightColumn = help.header.windowWidth - 3;
  PageMapBuilder(help, map).Run();
}

void DrawHelpFrame(const HelpRecord& help, const FramedWindow& window, const std::string& title) {
  const WindowFrame& f = window.frame;
  DrawFrame(f.x1, f.y1, f.x2, f.y2, MapAttr(help.colours.frame), MapAttr(help.colours.title),
            title);
}

void ClearHelpWindow(const HelpRecord& help, const Rect& inner) {
  for (int row = inner.y1; row <= inner.y2; ++row) {
    ScreenWriteRepeat(inner.x1, row, ' ', inner.x2 - inner.x1 + 1, MapAttr(help.colours.text));
  }
}

void DrawHelpPage(const HelpRecord& help, const HelpPageMap& map, const Rect& inner) {
  ClearHelpWindow(help, inner);
  const std::size_t page = map.page - 1U;
  HelpEmphasis emphasis = map.pageEmphasis[page];
  Attr attr = EmphasisTop(emphasis);
  const Attr refAttr = help.colours.ref;
  const std::size_t currentMark = map.current == 0 ? help.text.size() : Ref(map, map.current).mark;
  int row = 1;
  int column = kFirstTextColumn;
  for (std::size_t p = map.pageStarts[page]; p < map.pageStarts[page + 1];) {
    const HelpToken token = TokenAt(help, p);
    switch (token.kind) {
      case HelpTokenKind::LineBreak:
        ++row;
        column = kFirstTextColumn;
        break;
      case HelpTokenKind::Emphasis:
        EmphasisApply(emphasis, EmphasisColour(help, token.byte));
        attr = EmphasisTop(emphasis);
        break;
      case HelpTokenKind::CrossRef:
        if (emphasis.depth > 0 && EmphasisTop(emphasis) == refAttr) {
          --emphasis.depth;
          attr = EmphasisTop(emphasis);
        } else if (emphasis.depth < kHelpEmphasisDepth) {
          emphasis.stack[emphasis.depth++] = refAttr;
          attr = p == currentMark ? help.colours.currentRef : refAttr;
        }
        break;
      case HelpTokenKind::Target:
        break;
      case HelpTokenKind::PageBreak:
      case HelpTokenKind::End:
        return;
      case HelpTokenKind::Char:
        PutChar(map, inner, row, column++, token.byte, attr);
        break;
    }
    p += token.length;
  }
}

namespace {

// Calls fn(row, column, byte) for each character of the cross-reference, row and column in the
// window's inner area as the page lays them out.
template <typename Fn>
void ForEachRefChar(const HelpRecord& help, const HelpPageRef& ref, Fn fn) {
  int row = ref.row;
  int column = ref.column;
  for (std::size_t p = ref.mark + 1;; ++p) {
    const HelpToken token = TokenAt(help, p);
    switch (token.kind) {
      case HelpTokenKind::End:
      case HelpTokenKind::CrossRef:
      case HelpTokenKind::PageBreak:
        return;
      case HelpTokenKind::LineBreak:
        ++row;
        column = kFirstTextColumn;
        break;
      default:
        fn(row, column++, token.byte);
        break;
    }
  }
}

}  // namespace

void DrawCrossRef(const HelpRecord& help, const HelpPageMap& map, const Rect& inner,
                  std::uint8_t crossRef) {
  const Attr attr = crossRef == map.current ? help.colours.currentRef : help.colours.ref;
  ForEachRefChar(help, Ref(map, crossRef), [&](int row, int column, std::uint8_t byte) {
    PutChar(map, inner, row, column, byte, attr);
  });
}

std::uint8_t CrossRefAt(const HelpRecord& help, const HelpPageMap& map, int row, int column) {
  if (column < 1 || column > map.rightColumn) return 0;
  for (std::uint8_t ref = 1; ref <= map.crossRefCount; ++ref) {
    if (Ref(map, ref).page != map.page) continue;
    bool hit = false;
    ForEachRefChar(help, Ref(map, ref),
                   [&](int r, int c, std::uint8_t) { hit = hit || (r == row && c == column); });
    if (hit) return ref;
  }
  return 0;
}

void PlaceHelpCursor(const HelpPageMap& map, const Rect& inner) {
  int row = 1;
  int column = kFirstTextColumn;
  if (map.current != 0) {
    row = Ref(map, map.current).row;
    column = std::min(Ref(map, map.current).column, map.rightColumn);
  }
  CursorMove(inner.x1 + column - 1, inner.y1 + row - 1);
}

void DrawPageIndicator(const HelpRecord& help, const HelpPageMap& map) {
  if (!help.pageIndicator || map.pageCount <= 1) return;
  if (help.header.windowWidth < kIndicatorMinWidth) return;
  std::string text(kIndicatorLength, static_cast<char>(help.frameChars[kHorizontal]));
  text[5] = ' ';
  if (map.page > 1) text.replace(0, 5, " PgUp");
  if (map.page < map.pageCount) {
    text.replace(6, 5, "PgDn ");
    if (map.page > 1) text[5] = '/';
  }
  ScreenWrite(help.leftColumn + help.header.windowWidth - kIndicatorFromRight,
              help.topRow + help.height - 1, text, MapAttr(help.colours.frame));
}

// Walks through the whole topic's references and passes over other pages: with 3 to 5 on this
// page, going forward from 5 passes 1 and 2 and returns 3.
std::uint8_t NeighbourCrossRef(const HelpPageMap& map, int direction) {
  const std::uint8_t start = map.current;
  if (start == 0) return 0;
  std::uint8_t c = start;
  do {
    c = Step(map, c, direction);
  } while (c != start && !OnPage(map, c));
  return c;
}

// From column 30 to a row with references at 5, 28 and 45, moving down enters at 5 and stops at
// 45, while moving up enters at 45 and stops at 28.
std::uint8_t CrossRefOnOtherRow(const HelpPageMap& map, int direction) {
  const std::uint8_t start = map.current;
  if (start == 0) return 0;
  std::uint8_t c = start;
  do {
    c = Step(map, c, direction);
  } while (c != start && !(OnPage(map, c) && !SameRow(map, c, start)));
  if (c == start) return start;
  const int column = Ref(map, start).column;
  // Along the row reached, towards the column left: the first at or past it, else the row's end.
  const auto shortOfColumn = [&](std::uint8_t ref) {
    return direction > 0 ? Ref(map, ref).column < column : Ref(map, ref).column > column;
  };
  while (shortOfColumn(c)) {
    const std::uint8_t next = Step(map, c, direction);
    if (!SameRow(map, next, c)) break;
    c = next;
  }
  return c;
}

void HistoryPush(HelpHistory& history, const HelpPlace& place) {
  if (place.topic == 0) return;
  history.slots[history.head] = place;
  history.head = static_cast<std::uint8_t>((history.head + 1) % kHelpHistorySize);
  // Equal indexes mean empty, so a full ring gives up its oldest place: a push at head 19 with
  // tail 0 moves head to 0 and tail to 1.
  if (history.head == history.tail) {
    history.tail = static_cast<std::uint8_t>((history.tail + 1) % kHelpHistorySize);
  }
}

bool HistoryPop(HelpHistory& history, HelpPlace& place) {
  if (history.head == history.tail) return false;
  // Adding the size first keeps the index from going negative: head 0 steps back to slot 19.
  history.head =
      static_cast<std::uint8_t>((history.head + kHelpHistorySize - 1) % kHelpHistorySize);
  place = history.slots[history.head];
  return true;
}

}  // namespace kor
