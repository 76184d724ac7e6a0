#include "ui/entry/line_editor.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ui/entry/line_internal.h"

namespace kor {
namespace {

constexpr int kLongestText = 254;
constexpr std::uint8_t kFirstPrintable = 32;
constexpr std::uint8_t kLetterOffset = 64;

// One call of EditLine. Positions in work count from 1, and 1 <= pos <= length + 1.
struct LineEdit {
  const LineOptions& options;
  int maxLen = 0;
  int visible = 0;
  int fieldCol = 1;
  int row = 1;
  Attr textAttr = 0;
  Attr ctrlAttr = 0;
  std::string first{};  // the caller's text cut to maxLen, for restore and quit
  std::string work{};
  int pos = 1;
  int scroll = 0;
  bool insert = true;
  bool done = false;
  bool escaped = false;
};

int Length(const LineEdit& e) {
  return static_cast<int>(e.work.size());
}

std::size_t Count(int n) {
  return static_cast<std::size_t>(n);
}

std::size_t Index(int pos) {
  return Count(pos - 1);
}

// Only for 1 <= pos <= length.
bool BlankAt(const LineEdit& e, int pos) {
  return e.work[Index(pos)] == ' ';
}

CursorShape ModeShape(bool insert) {
  return insert ? CursorShape::HalfBlock : CursorShape::Underline;
}

void StartOver(LineEdit& e) {
  e.work = e.first;
  e.pos = e.options.cursorAtEnd ? Length(e) + 1 : 1;
}

// Keeps the cursor inside the area and scrolls it into view. An area of no cells still has
// the cursor at its start, never on the prompt.
void FitCursor(LineEdit& e) {
  // Without the cursor cell a full text holds the cursor on its last character: maxLen 10 allows
  // position 10, not 11.
  const int last = e.options.cursorCell ? e.maxLen + 1 : e.maxLen;
  e.pos = std::clamp(e.pos, 1, std::max(last, 1));
  const int view = std::max(e.visible, 1);
  // With 10 visible cells and scroll 0, position 12 gives scroll 2: the area shows 3 to 12, with
  // the cursor in the last cell.
  if (e.pos > e.scroll + view) {
    e.scroll = e.pos - view;
  } else if (e.scroll + 1 > e.pos) {
    e.scroll = e.pos - 1;
  }
}

Cell AreaCell(const LineEdit& e, int pos) {
  if (pos > Length(e)) return {e.options.padChar, e.textAttr};
  if (e.options.passwordMode) return {e.options.passwordChar, e.textAttr};
  // Made unsigned first; where char is signed, codes from 128 up would be negative and count as
  // control characters.
  const auto ch = static_cast<std::uint8_t>(e.work[Index(pos)]);
  if (ch >= kFirstPrintable) return {ch, e.textAttr};
  return {e.options.ctrlAsLetters ? static_cast<std::uint8_t>(ch + kLetterOffset) : ch, e.ctrlAttr};
}

void DrawArea(const LineEdit& e) {
  for (int p = 1; p <= e.visible; ++p) {
    const Cell cell = AreaCell(e, e.scroll + p);
    ScreenWriteRepeat(e.fieldCol + p - 1, e.row, cell.ch, 1, cell.attr);
  }
}

// Ctrl-P: refused where a control character could not be told from a letter.
LineCmd ReadLiteral(const LineEdit& e) {
  if (e.ctrlAttr == e.textAttr && e.options.ctrlAsLetters) return LineCmd::None;
  CursorSetShape(CursorShape::FullBlock);
  LineReadKey();
  CursorSetShape(ModeShape(e.insert));
  return LineCmd::Char;
}

LineCmd ReadLineCommand(const LineEdit& e) {
  LineCmd& command = LineLastCommandRef();
  command = ReadTableCommand<LineCmd>(LineKeyTable(), LineKeyReader(), LineLastKeyRef());
  if (command == LineCmd::Literal) command = ReadLiteral(e);
  return command;
}

char TypedChar(const LineEdit& e) {
  std::uint8_t ch = KeyChar(LineLastKey());
  if (e.options.forceUpper && ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 0x20);
  return static_cast<char>(ch);
}

// In insert mode a full text ignores the character. In overwrite mode it replaces the one under
// the cursor, or extends the text when the cursor is behind it.
void Type(LineEdit& e, char ch) {
  if (e.insert) {
    if (Length(e) >= e.maxLen) return;
    e.work.insert(Index(e.pos), 1, ch);
  } else {
    if (e.pos > e.maxLen) return;
    if (e.pos <= Length(e)) {
      e.work[Index(e.pos)] = ch;
    } else {
      e.work.push_back(ch);
    }
  }
  ++e.pos;
}

// Steps back over blanks, then over the word, one position too far, hence the last increment. In
// "ab cd" position 6 ends on 4. At the start, or in an empty text, pos falls to 0 and returns to
// 1.
void WordLeft(LineEdit& e) {
  if (e.pos > 1) --e.pos;
  while (e.pos >= 1 && (e.pos > Length(e) || BlankAt(e, e.pos))) --e.pos;
  while (e.pos >= 1 && !BlankAt(e, e.pos)) --e.pos;
  ++e.pos;
}

void WordRight(LineEdit& e) {
  if (e.pos <= Length(e)) ++e.pos;
  while (e.pos <= Length(e) && !BlankAt(e, e.pos)) ++e.pos;
  while (e.pos <= Length(e) && BlankAt(e, e.pos)) ++e.pos;
}

void DeleteLeft(LineEdit& e) {
  if (e.pos <= 1) return;
  --e.pos;
  e.work.erase(Index(e.pos), 1);
  // When the view reaches the end of the text it slides back with each deletion: 10 cells, scroll
  // 6 and a new length of 15 give scroll 5.
  if (e.scroll > 0 && e.scroll + e.visible >= Length(e)) --e.scroll;
}

// The word under the cursor and the blanks behind it; only the blanks when on a blank.
void DeleteWord(LineEdit& e) {
  if (e.pos > Length(e)) return;
  int end = e.pos;
  while (end <= Length(e) && !BlankAt(e, end)) ++end;
  while (end <= Length(e) && BlankAt(e, end)) ++end;
  // In "ab  cd" with the cursor on 1, end is 5, so four characters go and "cd" moves up to the
  // cursor.
  e.work.erase(Index(e.pos), Count(end - e.pos));
}

void ToggleInsert(LineEdit& e) {
  e.insert = !e.insert;
  CursorSetShape(ModeShape(e.insert));
}

void Help() {
  if (LineHelpHook()) LineHelpHook()(kLineHelpComponent, nullptr, LineHelpIndex());
}

void PerformCommand(LineEdit& e, LineCmd command) {
  switch (command) {
    case LineCmd::Char:
      Type(e, TypedChar(e));
      return;
    case LineCmd::Accept:
      e.done = true;
      return;
    case LineCmd::Quit:
      StartOver(e);
      e.escaped = e.done = true;
      return;
    case LineCmd::Restore:
      StartOver(e);
      return;
    case LineCmd::Start:
      e.pos = 1;
      return;
    case LineCmd::End:
      e.pos = Length(e) + 1;
      return;
    case LineCmd::Left:
      if (e.pos > 1) --e.pos;
      return;
    case LineCmd::Right:
      if (e.pos <= Length(e)) ++e.pos;
      return;
    case LineCmd::WordLeft:
      WordLeft(e);
      return;
    case LineCmd::WordRight:
      WordRight(e);
      return;
    case LineCmd::DeleteLeft:
      DeleteLeft(e);
      return;
    case LineCmd::DeleteChar:
      if (e.pos <= Length(e)) e.work.erase(Index(e.pos), 1);
      return;
    case LineCmd::DeleteToEnd:
      e.work.resize(Index(e.pos));
      return;
    case LineCmd::DeleteToStart:
      e.work.erase(0, Index(e.pos));
      e.pos = 1;
      return;
    case LineCmd::DeleteText:
      e.work.clear();
      e.pos = 1;
      return;
    case LineCmd::DeleteWord:
      DeleteWord(e);
      return;
    case LineCmd::Insert:
      ToggleInsert(e);
      return;
    case LineCmd::Help:
      Help();
      return;
    default:
      e.done = command >= LineCmd::UserFirst && command <= LineCmd::UserLast;
  }
}

void Show(LineEdit& e) {
  FitCursor(e);
  DrawArea(e);
}

void Run(LineEdit& e) {
  bool firstKey = true;
  while (!e.done) {
    Show(e);
    CursorMove(e.fieldCol + e.pos - 1 - e.scroll, e.row);
    const LineCmd command = ReadLineCommand(e);
    if (firstKey) {
      firstKey = false;
      if (e.options.clearOnFirstChar && command == LineCmd::Char) {
        e.work.clear();
        e.pos = 1;
        e.scroll = 0;
      }
    }
    PerformCommand(e, command);
  }
  Show(e);
}

void TrimBlanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  // The tail goes first, while the index of the first non-blank still holds.
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

}  // namespace

void EditLine(std::string_view prompt, int row, int col, std::uint8_t maxLen, Attr promptAttr,
              Attr textAttr, Attr ctrlAttr, bool& escaped, std::string& text) {
  const CursorKeeper cursor;
  const BreakCheckOff breakCheckOff;

  // Changes the local copies only; callers keep passing the position in their own terms.
  LineScreenPos(col, row);
  ScreenWrite(col, row, prompt, promptAttr);

  LineEdit e{.options = LineOptionsInUse()};
  e.maxLen = std::min<int>(maxLen, kLongestText);
  const int areaWidth = e.options.cursorCell ? e.maxLen + 1 : e.maxLen;
  const int scrollWidth = e.options.scrollWidth;
  // For maxLen 20 and a cursor cell the area is 21 wide: a scroll width of 10 shows 10 cells,
  // while 0 or 21 shows all.
  e.visible = scrollWidth > 0 && scrollWidth < areaWidth ? scrollWidth : areaWidth;
  e.fieldCol = col + static_cast<int>(prompt.size());
  e.row = row;
  e.textAttr = textAttr;
  e.ctrlAttr = ctrlAttr;
  e.first = text.substr(0, Count(e.maxLen));
  StartOver(e);
  e.insert = e.options.startInsert;
  CursorSetShape(ModeShape(e.insert));

  Run(e);

  // Runs for both endings, so an escaped edit hands back its first text trimmed too.
  if (e.options.trimBlanks) TrimBlanks(e.work);
  text = std::move(e.work);
  escaped = e.escaped;
}

}  // namespace kor
