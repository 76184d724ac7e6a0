#include "ui/entry/field_text.h"

#include <algorithm>
#include <cstddef>

#include "ui/entry/entry_edit.h"
#include "ui/entry/picture.h"

namespace kor {
namespace {

// pos must lie between 1 and the text length; 0 would wrap to a huge index.
char& At(FieldEdit& edit, int pos) {
  return edit.text[static_cast<std::size_t>(pos - 1)];
}
char At(const FieldEdit& edit, int pos) {
  return edit.text[static_cast<std::size_t>(pos - 1)];
}
bool Has(const FieldEdit& edit, std::uint16_t option) {
  return (edit.field->options & option) != 0;
}
// Past the text end counts as blank too.
bool BlankAt(const FieldEdit& edit, int pos) {
  // Testing textEnd first also keeps At from reading beyond the string when a scan reaches last +
  // 1.
  return pos > edit.textEnd || At(edit, pos) == ' ';
}

// Stops at last, so a cursor already beyond it stays there for AutoLeave to see.
void SkipLiteralsForward(FieldEdit& edit) {
  while (edit.cursor < edit.last && !FieldIsEditable(edit, edit.cursor)) ++edit.cursor;
}
void SkipLiteralsBack(FieldEdit& edit) {
  while (edit.cursor > edit.first && !FieldIsEditable(edit, edit.cursor)) --edit.cursor;
}

void Leave(FieldEdit& edit, EntryCmd command) {
  edit.command = command;
  edit.leaving = true;
}

// One position right, over literals; from the last editable position one beyond it.
void Advance(FieldEdit& edit) {
  ++edit.cursor;
  SkipLiteralsForward(edit);
}

// Typing X at position 2 of the five-place segment "ab   " gives "aXb  ". When the segment's last
// place is taken the key is ignored, unless FoInsertPush lets that last character fall off.
void Insert(FieldEdit& edit, std::uint8_t ch) {
  const int end = SegmentEnd(edit, edit.cursor);
  if (!Has(edit, FoInsertPush) && At(edit, end) != ' ') return;
  for (int pos = end; pos > edit.cursor; --pos) At(edit, pos) = At(edit, pos - 1);
  At(edit, edit.cursor) = static_cast<char>(ch);
  RecomputeTextEnd(edit);
  Advance(edit);
  AutoLeave(edit);
}

void Overtype(FieldEdit& edit, std::uint8_t ch) {
  if (edit.cursor > edit.last) return;
  At(edit, edit.cursor) = static_cast<char>(ch);
  edit.textEnd = std::max(edit.textEnd, edit.cursor);
  Advance(edit);
  AutoLeave(edit);
}

}  // namespace

void FieldEditStart(FieldEdit& edit, EntryScreen& screen, EntryField& field) {
  edit = FieldEdit{};
  edit.screen = &screen;
  edit.field = &field;
  const int length = static_cast<int>(field.picture.size());
  edit.text = field.text;
  // Shorter text is padded with blanks and longer text cut, so text and picture share positions.
  // startText is copied afterwards and has the same length.
  edit.text.resize(field.picture.size(), ' ');
  edit.startText = edit.text;
  // The two extra entries stay false and end the segment scans at both borders. A picture of 8
  // gets entries 0 to 9.
  edit.editable.assign(field.picture.size() + 2, false);
  for (int pos = 1; pos <= length; ++pos) {
    if (!PictureIsEditable(
            static_cast<std::uint8_t>(field.picture[static_cast<std::size_t>(pos - 1)]))) {
      continue;
    }
    edit.editable[static_cast<std::size_t>(pos)] = true;
    if (edit.first == 0) edit.first = pos;
    edit.last = pos;
    ++edit.editableCount;
  }
  RecomputeTextEnd(edit);
}

// Accepts any position, so callers may ask about a cursor of 0 or last + 1.
bool FieldIsEditable(const FieldEdit& edit, int pos) {
  return pos >= 1 && static_cast<std::size_t>(pos) < edit.editable.size() &&
         edit.editable[static_cast<std::size_t>(pos)];
}

bool FieldOvertypeOnly(const FieldEdit& edit) {
  return (edit.field->options2 & (Fo2Boolean | Fo2Overtype)) != 0;
}

// With editable positions 1-3 and 5-7 around a literal at 4, position 6 has segment start 5 and
// end 7. From the literal itself the scans run into both neighbours, giving 1 and 7.
int SegmentStart(const FieldEdit& edit, int pos) {
  while (FieldIsEditable(edit, pos - 1)) --pos;
  return pos;
}
int SegmentEnd(const FieldEdit& edit, int pos) {
  while (FieldIsEditable(edit, pos + 1)) ++pos;
  return pos;
}

// Literals are not counted: with a literal at 4, "ab -   " has its text end at 2.
void RecomputeTextEnd(FieldEdit& edit) {
  edit.textEnd = 0;
  for (int pos = edit.last; pos >= edit.first && pos > 0; --pos) {
    if (FieldIsEditable(edit, pos) && At(edit, pos) != ' ') {
      edit.textEnd = pos;
      return;
    }
  }
}

void MoveHome(FieldEdit& edit) {
  // Without this DrawEditing would scroll only until the cursor shows. With first at 3 that leaves
  // scroll 2 and hides the literals at 1 and 2.
  edit.scroll = 0;
  edit.cursor = edit.first;
}

void MoveEnd(FieldEdit& edit) {
  // The cursor goes just after the text, or onto the last position when the field is full. In an
  // empty field this gives 1, and the skip below carries it over leading literals.
  edit.cursor = std::min(edit.textEnd + 1, edit.last);
  SkipLiteralsForward(edit);
}

void MoveLeft(FieldEdit& edit) {
  if (edit.cursor > edit.first) {
    --edit.cursor;
    SkipLiteralsBack(edit);
  } else if (Has(edit, FoAutoRetreat)) {
    // Zero is always below first here, which is how AutoLeave recognises a move out to the left.
    edit.cursor = 0;
  }
  AutoLeave(edit);
}

void MoveRight(FieldEdit& edit) {
  if (edit.cursor < edit.last) {
    ++edit.cursor;
    SkipLiteralsForward(edit);
  } else if (Has(edit, FoAutoAdvance) && (edit.field->options2 & Fo2NoExitForward) == 0) {
    edit.cursor = edit.last + 1;
  }
  AutoLeave(edit);
}

void MoveWordLeft(FieldEdit& edit) {
  if (edit.cursor <= edit.first) {
    if (!Has(edit, FoAutoRetreat)) return;
    edit.cursor = 0;
    AutoLeave(edit);
    return;
  }
  // In "one two", position 8 leads to 5 and then to 1: blanks are skipped first, then the word
  // back to its start. From a segment's first position the scan crosses the literals into the
  // segment before.
  int pos = edit.cursor - 1;
  while (pos > edit.first && !FieldIsEditable(edit, pos)) --pos;
  const int start = SegmentStart(edit, pos);
  while (pos > start && BlankAt(edit, pos)) --pos;
  while (pos > start && !BlankAt(edit, pos - 1)) --pos;
  edit.cursor = pos;
}

void MoveWordRight(FieldEdit& edit) {
  const int end = SegmentEnd(edit, edit.cursor);
  // In "one two" with last at 10, position 1 leads to 5, and from there to 8, just after the text.
  // The next call goes to 11, beyond last, where AutoLeave may end the field.
  if (edit.cursor < edit.textEnd) {
    int pos = edit.cursor + 1;
    while (pos <= end && !BlankAt(edit, pos)) ++pos;
    while (pos <= end && BlankAt(edit, pos)) ++pos;
    edit.cursor = pos;
    if (pos < edit.last) {
      SkipLiteralsForward(edit);
    } else {
      edit.cursor = edit.textEnd + 1;
    }
    return;
  }
  edit.cursor = end + 1;
  if (edit.cursor > edit.last) {
    AutoLeave(edit);
  } else {
    SkipLiteralsForward(edit);
  }
}

void MoveTab(FieldEdit& edit) {
  const int end = SegmentEnd(edit, edit.cursor);
  if (end >= edit.last) {
    edit.cursor = end;
    Leave(edit, EntryCmd::Tab);
    return;
  }
  edit.cursor = end + 1;
  SkipLiteralsForward(edit);
}

void MoveBackTab(FieldEdit& edit) {
  const int start = SegmentStart(edit, edit.cursor);
  if (start <= edit.first) {
    edit.cursor = start;
    Leave(edit, EntryCmd::BackTab);
    return;
  }
  int pos = start - 1;
  while (pos > edit.first && !FieldIsEditable(edit, pos)) --pos;
  edit.cursor = SegmentStart(edit, pos);
}

void TypeChar(FieldEdit& edit, std::uint8_t ch) {
  // A cursor of 0 makes this index wrap, but the editable test below fails first and the index is
  // not used.
  const std::size_t index = static_cast<std::size_t>(edit.cursor - 1);
  if (!FieldIsEditable(edit, edit.cursor) ||
      !PictureAccepts(static_cast<std::uint8_t>(edit.field->picture[index]), ch, true)) {
    edit.firstKey = false;
    if (edit.screen->beepOnBadKey) EntryBeep();
    return;
  }
  // In a FoClearFirst field the first accepted character replaces the old text. A rejected key
  // uses up that chance as well.
  if (edit.firstKey && Has(edit, FoClearFirst)) ClearText(edit);
  edit.firstKey = false;
  if (FieldOvertypeOnly(edit) || !EntryInsertMode()) {
    Overtype(edit, ch);
  } else {
    Insert(edit, ch);
  }
}

void ClearText(FieldEdit& edit) {
  for (int pos = edit.first; pos <= edit.last; ++pos) {
    if (FieldIsEditable(edit, pos)) At(edit, pos) = ' ';
  }
  edit.textEnd = 0;
  MoveHome(edit);
}

// Later characters of the segment move left and a blank fills its end: deleting position 2 of
// "abcde" gives "acde ".
void DeleteAt(FieldEdit& edit, int pos) {
  if (FieldOvertypeOnly(edit) || !FieldIsEditable(edit, pos)) return;
  const int end = SegmentEnd(edit, pos);
  for (; pos < end; ++pos) At(edit, pos) = At(edit, pos + 1);
  At(edit, end) = ' ';
  RecomputeTextEnd(edit);
}

void DeleteBack(FieldEdit& edit) {
  if (edit.cursor <= edit.first) return;
  // The cursor moves before the delete, so in an overtype-only field, where DeleteAt does nothing,
  // Backspace is a plain move left.
  --edit.cursor;
  SkipLiteralsBack(edit);
  DeleteAt(edit, edit.cursor);
  // Once the window reaches the text end, it slides back to show more of the text. With width 10,
  // scroll 4 and text end 13, the scroll becomes 3.
  if (edit.scroll > 0 && edit.field->width + edit.scroll >= edit.textEnd) --edit.scroll;
}

void DeleteToEnd(FieldEdit& edit) {
  if (FieldOvertypeOnly(edit)) return;
  const int end = SegmentEnd(edit, edit.cursor);
  if (edit.cursor >= end) return;
  for (int pos = edit.cursor; pos <= end; ++pos) At(edit, pos) = ' ';
  RecomputeTextEnd(edit);
}

void DeleteToStart(FieldEdit& edit) {
  if (FieldOvertypeOnly(edit) || !FieldIsEditable(edit, edit.cursor)) return;
  const int start = SegmentStart(edit, edit.cursor);
  const int end = SegmentEnd(edit, edit.cursor);
  const int removed = edit.cursor - start;
  // Going upwards reads each character before its place is overwritten. In "abcdef" with the
  // cursor at 4, three characters go, leaving "def   " and the cursor at 1.
  for (int pos = start; pos <= end; ++pos) {
    At(edit, pos) = pos + removed <= end ? At(edit, pos + removed) : ' ';
  }
  edit.cursor = start;
  RecomputeTextEnd(edit);
}

void DeleteWord(FieldEdit& edit) {
  if (FieldOvertypeOnly(edit) || edit.cursor > edit.textEnd ||
      !FieldIsEditable(edit, edit.cursor)) {
    return;
  }
  while (At(edit, edit.cursor) != ' ') DeleteAt(edit, edit.cursor);
  // A text sitting on the segment's last position alone keeps the blanks before it.
  const int end = SegmentEnd(edit, edit.cursor);
  bool textBeforeEnd = false;
  for (int pos = edit.cursor; pos < end; ++pos) textBeforeEnd |= At(edit, pos) != ' ';
  if (textBeforeEnd) {
    while (At(edit, edit.cursor) == ' ') DeleteAt(edit, edit.cursor);
  }
  RecomputeTextEnd(edit);
}

void AutoLeave(FieldEdit& edit) {
  const EntryCmd command = edit.command;
  if (edit.cursor < edit.first && Has(edit, FoAutoRetreat)) {
    const bool keep = command == EntryCmd::Left || command == EntryCmd::WordLeft;
    Leave(edit, keep ? command : EntryCmd::Previous);
  } else if (edit.cursor > edit.last && Has(edit, FoAutoAdvance)) {
    const bool keep = command == EntryCmd::Right || command == EntryCmd::WordRight;
    Leave(edit, keep ? command : EntryCmd::Enter);
  }
}

}  // namespace kor
