#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/entry/entry_edit.h"
#include "ui/entry/picture.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

bool Has(const EntryField& field, std::uint16_t option) {
  return (field.options & option) != 0;
}
bool Unprotected(const EntryField* field) {
  return field != nullptr && !Has(*field, FoProtected);
}
void SetOption(std::uint16_t& options, std::uint16_t option, bool on) {
  options = static_cast<std::uint16_t>(on ? options | option : options & ~option);
}

// Starts after the given field, which must not be null, and stops at the end of the list without
// wrapping.
EntryField* NextUnprotected(EntryField* field) {
  for (field = field->next; field != nullptr; field = field->next) {
    if (Unprotected(field)) return field;
  }
  return nullptr;
}
EntryField* PrevUnprotected(EntryField* field) {
  for (field = field->prev; field != nullptr; field = field->prev) {
    if (Unprotected(field)) return field;
  }
  return nullptr;
}
// Null for an empty list as well as for one whose fields are all protected.
EntryField* FirstUnprotected(const EntryScreen& screen) {
  EntryField* field = screen.first;
  return Unprotected(field) || field == nullptr ? field : NextUnprotected(field);
}
EntryField* LastUnprotected(const EntryScreen& screen) {
  EntryField* field = screen.last;
  return Unprotected(field) || field == nullptr ? field : PrevUnprotected(field);
}

// A protected current field gives way to the next unprotected one, or the first.
bool MakeCurrentEditable(EntryScreen& screen) {
  if (Unprotected(screen.current)) return true;
  // The search runs forward first, so a protected field 3 leads to field 4 or later, and only then
  // back to the start.
  EntryField* next = screen.current != nullptr ? NextUnprotected(screen.current) : nullptr;
  screen.current = next != nullptr ? next : FirstUnprotected(screen);
  return screen.current != nullptr;
}

bool IsUserCommand(EntryCmd command) {
  return command >= EntryCmd::UserFirst && command <= EntryCmd::UserLast;
}

// Only editable picture positions are looked at, so literal characters never make a field count as
// filled. Text that is still empty counts as blank.
bool RequiredAndBlank(const EntryField& field) {
  if (!Has(field, FoRequired)) return false;
  for (std::size_t i = 0; i < field.picture.size() && i < field.text.size(); ++i) {
    if (PictureIsEditable(static_cast<std::uint8_t>(field.picture[i])) && field.text[i] != ' ') {
      return false;
    }
  }
  return true;
}

// Marks where the cursor may not walk out of the form, and the rows of its first and last
// editable fields.
void PrepareFields(EntryScreen& screen) {
  for (EntryField* field = screen.first; field != nullptr; field = field->next) {
    field->options2 = static_cast<std::uint16_t>(
        field->options2 & ~(Fo2NoExitBack | Fo2NoExitForward | Fo2LastRow | Fo2FirstRow));
    if (Has(*field, FoAutoAdvance | FoAutoRetreat)) field->options |= FoAutoAdvance | FoAutoRetreat;
  }
  EntryField* first = FirstUnprotected(screen);
  if (screen.wrap == EntryWrap::Stay) {
    SetOption(first->options, FoAutoRetreat, false);
    first->options2 |= Fo2NoExitBack;
  }
  screen.firstRow = first->row;
  for (EntryField* field = first; field != nullptr && field->row == first->row;
       field = field->next) {
    field->options2 |= Fo2FirstRow;
  }
  EntryField* last = LastUnprotected(screen);
  if (screen.wrap == EntryWrap::Stay) {
    SetOption(last->options, FoAutoAdvance, false);
    last->options2 |= Fo2NoExitForward;
  }
  screen.lastRow = last->row;
  for (EntryField* field = last; field != nullptr && field->row == last->row; field = field->prev) {
    field->options2 |= Fo2LastRow;
  }
  if (screen.count == 1) {
    screen.wrap = EntryWrap::EndEdit;
    screen.first->options2 |= Fo2NoExitBack | Fo2NoExitForward | Fo2EnterLeaves;
  }
}

// --- Moving between fields. Each returns the command that ends the edit, or nothing when the
// edit goes on in the field made current.

using MoveEnd = std::optional<EntryCmd>;

MoveEnd BeforeFirst(EntryScreen& screen) {
  if (screen.wrap == EntryWrap::Round) screen.current = LastUnprotected(screen);
  if (screen.wrap != EntryWrap::EndEdit) return std::nullopt;
  return EntryCmd::PageUp;
}
MoveEnd PastLast(EntryScreen& screen) {
  if (screen.wrap == EntryWrap::Round) screen.current = FirstUnprotected(screen);
  if (screen.wrap != EntryWrap::EndEdit) return std::nullopt;
  return EntryCmd::PageDown;
}
MoveEnd ToPrevious(EntryScreen& screen) {
  EntryField* field = PrevUnprotected(screen.current);
  if (field == nullptr) return BeforeFirst(screen);
  screen.current = field;
  return std::nullopt;
}
MoveEnd ToNext(EntryScreen& screen) {
  EntryField* field = NextUnprotected(screen.current);
  if (field == nullptr) return PastLast(screen);
  screen.current = field;
  return std::nullopt;
}
// The field a link names, when it exists and can be edited.
EntryField* Linked(EntryScreen& screen, std::int16_t link) {
  if (link < 0) return nullptr;
  EntryField* field = EntryFieldById(screen, static_cast<std::uint16_t>(link));
  return Unprotected(field) ? field : nullptr;
}

// The first field, in list order, of the closest row above (up) or below the given field's.
EntryField* NextRowStart(EntryField* from, bool up) {
  // Relies on the list running row by row. Going down, the first field with a larger row already
  // starts that row; going up, the first one met is the row's last, so the walk continues back to
  // its start.
  for (EntryField* field = up ? from->prev : from->next; field != nullptr;
       field = up ? field->prev : field->next) {
    if (up ? field->row < from->row : field->row > from->row) {
      while (up && field->prev != nullptr && field->prev->row == field->row) field = field->prev;
      return field;
    }
  }
  return nullptr;
}

// On the row that starts with start: the editable field under the column, else the last
// editable one left of it, else the first editable one right of it.
EntryField* PickOnRow(EntryField* start, int column) {
  EntryField* field = start;
  EntryField* passed = Unprotected(field) ? field : nullptr;
  // Relies on columns rising along the row. With fields at columns 5, 20 and 40 and the cursor at
  // 25, the walk stops at 20. If that one is protected, 5 is taken; if 5 is protected too, 40.
  while (field->next != nullptr && field->next->row == field->row && field->next->col <= column) {
    field = field->next;
    if (Unprotected(field)) passed = field;
  }
  if (Unprotected(field)) return field;
  if (passed != nullptr) return passed;
  for (EntryField* right = field->next; right != nullptr && right->row == field->row;
       right = right->next) {
    if (Unprotected(right)) return right;
  }
  return nullptr;
}

EntryField* Vertical(EntryScreen& screen, bool up, int column) {
  // Rows holding only protected fields are passed over, and the same column is tried on the next
  // row.
  for (EntryField* start = NextRowStart(screen.current, up); start != nullptr;
       start = NextRowStart(start, up)) {
    if (EntryField* field = PickOnRow(start, column)) return field;
  }
  return nullptr;
}

MoveEnd ByVertical(EntryScreen& screen, bool up, int column) {
  EntryField* field = Vertical(screen, up, column);
  if (field == nullptr) return up ? BeforeFirst(screen) : PastLast(screen);
  screen.current = field;
  return std::nullopt;
}

MoveEnd ByLink(EntryScreen& screen, std::int16_t link, bool forward) {
  if (EntryField* field = Linked(screen, link)) {
    screen.current = field;
    return std::nullopt;
  }
  return forward ? ToNext(screen) : ToPrevious(screen);
}

MoveEnd ByClick(EntryScreen& screen) {
  EntryField* field = EntryFieldById(screen, screen.clickedId);
  if (field == nullptr) return std::nullopt;
  screen.current = field;
  if (!Has(*field, FoExitField)) return std::nullopt;
  return EntryCmd::UserFirst;
}

MoveEnd MoveBy(EntryScreen& screen, EntryCmd command, int column) {
  switch (command) {
    case EntryCmd::Up:
    case EntryCmd::Down:
      return ByVertical(screen, command == EntryCmd::Up, column);
    case EntryCmd::Left:
    case EntryCmd::WordLeft:
      return ToPrevious(screen);
    case EntryCmd::BackTab:
    case EntryCmd::Previous:
      return ByLink(screen, screen.current->prevLink, false);
    case EntryCmd::Right:
    case EntryCmd::WordRight:
      return ToNext(screen);
    case EntryCmd::Tab:
    case EntryCmd::Enter:
      return ByLink(screen, screen.current->nextLink, true);
    case EntryCmd::FirstField:
      screen.current = FirstUnprotected(screen);
      return std::nullopt;
    case EntryCmd::LastField:
      screen.current = LastUnprotected(screen);
      return std::nullopt;
    case EntryCmd::PageDown:
    case EntryCmd::PageUp:
    case EntryCmd::Done:
    case EntryCmd::Quit:
      return command;
    case EntryCmd::Toggle:  // no field kind here holds a boolean to flip
      if ((screen.current->options2 & Fo2Boolean) != 0) return std::nullopt;
      return command;
    case EntryCmd::Click:
      return ByClick(screen);
    default:  // the caller's own commands end it; scrolling has nothing to do here
      if (!IsUserCommand(command)) return std::nullopt;
      return command;
  }
}

// Where a move leaves the edit: ended by command, or going on with command as the previous
// command the next field's entry mode follows.
struct Moved {
  bool ends = false;
  EntryCmd command = EntryCmd::None;
};

Moved Move(EntryScreen& screen, EntryCmd command, int column) {
  const MoveEnd end = MoveBy(screen, command, column);
  return end ? Moved{true, *end} : Moved{false, command};
}

// A screen of one field ends the edit where a form of more would move; the command is dropped.
Moved MoveOnOneField(EntryScreen& screen, EntryCmd command, int column) {
  MoveEnd end;
  switch (command) {
    case EntryCmd::Down:
      end = PastLast(screen);
      break;
    case EntryCmd::Up:
    case EntryCmd::BackTab:
    case EntryCmd::Previous:
    case EntryCmd::WordLeft:
    case EntryCmd::Left:
      end = BeforeFirst(screen);
      break;
    default:
      return Move(screen, command, column);
  }
  return end ? Moved{true, *end} : Moved{false, EntryCmd::None};
}

// Makes the first editable field that is required and blank current; false when none is.
bool StopAtRequiredBlank(EntryScreen& screen) {
  for (EntryField* field = screen.first; field != nullptr; field = field->next) {
    if (!Unprotected(field) || !RequiredAndBlank(*field)) continue;
    screen.current = field;
    // Literals at the start of the picture are stepped over: with two of them, a field at form
    // column 10 gets the cursor at column 12. The cursor is placed before the error is reported.
    int offset = 0;
    while (static_cast<std::size_t>(offset) < field->picture.size() &&
           !PictureIsEditable(
               static_cast<std::uint8_t>(field->picture[static_cast<std::size_t>(offset)]))) {
      ++offset;
    }
    CursorMove(EntryScreenCol(screen, field->col + offset), EntryScreenRow(screen, field->row));
    EntryReportError(screen, kEntryErrRequired, kEntryMsgRequired);
    return true;
  }
  return false;
}

EntryMode ModeAfter(EntryCmd previous) {
  switch (previous) {
    case EntryCmd::Left:
      return EntryMode::FromRight;
    case EntryCmd::BackTab:
      return EntryMode::BackTab;
    case EntryCmd::WordLeft:
      return EntryMode::WordLeft;
    default:
      return EntryMode::Enter;
  }
}

// After a pre-edit hook: whether it made another field current (by pointer or by id).
bool HookMovedAway(EntryScreen& screen, const EntryField& field) {
  // A changed pointer wins over a changed id, since RunFields then sets currentId from the
  // pointer.
  if (screen.current != &field) return true;
  if (screen.currentId == field.id) return false;
  // An id that names no field gives null here; MakeCurrentEditable then starts from the first
  // editable field.
  screen.current = EntryFieldById(screen, screen.currentId);
  return true;
}

// Stores what the edit left in the field; false when the field is refused as blank.
bool TakeResult(EntryScreen& screen, EntryField& field, EntryCmd result) {
  if (result == EntryCmd::Quit || screen.readOnly) return true;
  if (!IsUserCommand(result) && result != EntryCmd::Toggle && result != EntryCmd::Click &&
      RequiredAndBlank(field)) {
    EntryReportError(screen, kEntryErrRequired, kEntryMsgRequired);
    return false;
  }
  if (Has(field, FoTrim) && !PictureHasLiterals(field.picture)) field.text = EntryTrim(field.text);
  if ((field.options2 & Fo2Modified) != 0 && field.convert) field.convert(field, true);
  return true;
}

void RedrawNotCurrent(EntryScreen& screen, EntryField& field) {
  screen.currentId = kEntryNoCurrentId;
  // Reloading shows the value as the variable holds it. After a refusal, this also puts the
  // variable's value back in place of the blank text.
  if (field.convert) field.convert(field, false);
  EntryDrawField(screen, field);
  screen.currentId = field.id;
}

// Edits the current field until it is left and taken; false when the pre-edit hook sent the
// edit elsewhere first. column receives the text cursor's form column at leaving.
bool EditCurrent(EntryScreen& screen, EntryField& field, int& column) {
  for (;;) {
    const EntryCmd previous = EntryLastCommand();
    EntryLastCommand() = EntryCmd::None;
    if (screen.preEditHook) {
      screen.preEditHook(screen);
      if (HookMovedAway(screen, field)) return false;
    }
    EntryDrawField(screen, field);
    // The choice and numeric editors have no field that needs them here.
    const EntryCmd result = EntryEditField(ModeAfter(previous), screen, field);
    EntryLastCommand() = result;
    column = CursorCol() - screen.left + 1 + screen.colOffset;
    const bool taken = TakeResult(screen, field, result);
    RedrawNotCurrent(screen, field);
    if (taken) return true;
  }
}

void RunFields(EntryScreen& screen) {
  for (;;) {
    if (!MakeCurrentEditable(screen)) {
      EntryLastCommand() = EntryCmd::None;
      return;
    }
    EntryField& field = *screen.current;
    screen.currentId = field.id;
    if (field.convert) field.convert(field, false);
    int column = 0;
    if (!EditCurrent(screen, field, column)) continue;
    if (screen.postEditHook) screen.postEditHook(screen);
    const EntryCmd command = EntryLastCommand();
    const Moved moved =
        screen.count == 1 ? MoveOnOneField(screen, command, column) : Move(screen, command, column);
    EntryLastCommand() = moved.command;
    if (!moved.ends) continue;
    if (IsUserCommand(moved.command) || moved.command == EntryCmd::Quit ||
        moved.command == EntryCmd::Toggle)
      return;
    if (!StopAtRequiredBlank(screen)) return;
  }
}

struct MouseBefore {
  bool visible = false;
  Rect confine;
  int eventCol = 0, eventRow = 0;
};

MouseBefore MouseBegin(const EntryScreen& screen) {
  MouseState& mouse = Mouse();
  // The snapshot is taken even with the mouse turned off, because MouseEnd restores its visibility
  // in both cases.
  const MouseBefore before{mouse.visible, mouse.confine, mouse.eventCol, mouse.eventRow};
  if (!EntryMouseEnabled()) return before;
  if (screen.framed) {
    // The confining rectangle takes in the frame, one cell beyond the area on each side.
    mouse.confine = {screen.left - 1, screen.top - 1, screen.right + 1, screen.bottom + 1};
  }
  MouseShow();
  return before;
}

void MouseEnd(const EntryScreen& screen, const MouseBefore& before) {
  MouseState& mouse = Mouse();
  if (EntryMouseEnabled() && screen.framed) {
    mouse.confine = before.confine;
    mouse.eventCol = before.eventCol;
    mouse.eventRow = before.eventRow;
  }
  if (before.visible) {
    MouseShow();
  } else {
    MouseHide();
  }
}

}  // namespace

void EntryReportError(EntryScreen& screen, std::uint8_t code, std::string_view message) {
  if (screen.errorHook) {
    screen.errorHook(screen, code, message);
  } else {
    EntryBeep();
  }
}

EntryCmd EntryEdit(EntryScreen& screen, std::uint16_t startId, bool readOnly) {
  EntryLastCommand() = EntryCmd::None;
  if (screen.marker != kEntryMarker) return EntryCmd::None;
  screen.readOnly = readOnly;
  screen.current = EntryFieldById(screen, startId < screen.count ? startId : 0);
  if (!MakeCurrentEditable(screen)) return EntryCmd::None;
  PrepareFields(screen);
  screen.currentId = screen.current->id;
  EntryDrawScreen(screen);
  const MouseBefore mouse = MouseBegin(screen);
  RunFields(screen);
  MouseEnd(screen, mouse);
  return EntryLastCommand();
}

}  // namespace kor
