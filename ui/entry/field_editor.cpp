#include <algorithm>
#include <cstdint>
#include <string>

#include "ui/entry/entry_edit.h"
#include "ui/entry/field_text.h"
#include "ui/entry/picture.h"
#include "ui/screen/key_table.h"
#include "ui/screen/screen.h"

namespace kor {
namespace {

// Options are split over two words, Fo flags in options and Fo2 flags in options2. Both helpers
// take a plain 16-bit mask, so a flag given to the wrong one compiles and tests an unrelated bit.
bool Has(const EntryField& field, std::uint16_t option) {
  return (field.options & option) != 0;
}
bool Has2(const EntryField& field, std::uint16_t option) {
  return (field.options2 & option) != 0;
}

// A read-only screen and an exit field take only moves, help and the leaving commands.
bool Allowed(const FieldEdit& edit, EntryCmd command) {
  if (command > EntryCmd::Click) return false;
  if (!edit.screen->readOnly && !Has(*edit.field, FoExitField)) return true;
  return (command >= EntryCmd::Home && command <= EntryCmd::WordRight) ||
         (command >= EntryCmd::InsertToggle && command <= EntryCmd::BackTab) ||
         command >= EntryCmd::Enter;
}

// The first and last fields keep the cursor from walking out of the form where wrap is off.
bool MayLeave(const EntryField& field, EntryCmd command) {
  const bool forward = !Has2(field, Fo2NoExitForward);
  const bool back = !Has2(field, Fo2NoExitBack);
  switch (command) {
    case EntryCmd::Right:
    case EntryCmd::WordRight:
    case EntryCmd::Tab:
    case EntryCmd::Down:
      return forward;
    case EntryCmd::Enter:
      return forward || Has2(field, Fo2EnterLeaves);
    case EntryCmd::Left:
    case EntryCmd::WordLeft:
    case EntryCmd::BackTab:
    case EntryCmd::Previous:
    case EntryCmd::Up:
      return back;
    default:
      return true;
  }
}

void ShowInsertState() {
  CursorSetShape(EntryInsertMode() ? CursorShape::HalfBlock : CursorShape::Underline);
}

void PlaceAsEntered(FieldEdit& edit) {
  if (Has(*edit.field, FoCursorAtEnd)) {
    MoveEnd(edit);
  } else {
    MoveHome(edit);
  }
}

void PlaceByMode(FieldEdit& edit, EntryMode mode) {
  switch (mode) {
    case EntryMode::FromRight:
      edit.cursor = edit.last;
      if (edit.last > edit.field->width) {
        edit.cursor = edit.field->width;
        while (edit.cursor < edit.last && !FieldIsEditable(edit, edit.cursor)) ++edit.cursor;
        edit.cursor = std::max(edit.cursor, edit.first);
      }
      break;
    case EntryMode::BackTab:
      edit.cursor = SegmentStart(edit, edit.last);
      break;
    case EntryMode::WordLeft:
      edit.cursor = edit.last;
      if (edit.editableCount > 1) MoveWordLeft(edit);
      break;
    default:
      PlaceAsEntered(edit);
  }
}

// Scrolls just far enough to show the cursor. With width 10 and scroll 0, cursor 14 gives scroll 4
// and screen column col + 9, the last one; going back to cursor 4 gives scroll 3 and column col.
void DrawEditing(FieldEdit& edit) {
  const EntryField& field = *edit.field;
  edit.cursor = std::clamp(edit.cursor, edit.first, edit.last);
  if (edit.cursor > field.width + edit.scroll) edit.scroll = edit.cursor - field.width;
  if (edit.cursor < edit.scroll + 1) edit.scroll = edit.cursor - 1;
  // A picture without editable positions clamps the cursor to 0, which would make the scroll -1.
  edit.scroll = std::max(edit.scroll, 0);
  const int col = EntryScreenCol(*edit.screen, field.col);
  const int row = EntryScreenRow(*edit.screen, field.row);
  EntryDrawText(col, row, field.width, edit.scroll,
                {field.editColour, field.controlColour, field.padChar, field.options},
                field.picture, edit.text);
  CursorMove(col + edit.cursor - 1 - edit.scroll, row);
}

Key ReadOneKey() {
  const KeyReader& reader = EntryKeyReader();
  return reader ? reader() : ReadKey();
}

EntryCmd ReadEntryCommand(Key& key) {
  const KeyReader plain = ReadOneKey;
  const bool chord = Mouse().chord;
  Mouse().chord = true;
  const EntryCmd command = ReadTableCommand<EntryCmd>(EntryKeyTable(), plain, key);
  Mouse().chord = chord;
  return command;
}

// The key after Ctrl-P, typed as it is; the full block shows that one is awaited.
EntryCmd ReadControlChar(const FieldEdit& edit, Key& key) {
  if (edit.field->controlColour == edit.field->editColour) return EntryCmd::None;
  CursorSetShape(CursorShape::FullBlock);
  key = ReadOneKey();
  ShowInsertState();
  return EntryCmd::Char;
}

// A click beside every field does nothing.
void Click(FieldEdit& edit) {
  EntryScreen& screen = *edit.screen;
  const EntryField& field = *edit.field;
  if (screen.count == 1) {
    edit.command = EntryCmd::Enter;
    edit.leaving = true;
    return;
  }
  const auto clicked = EntryFieldAt(screen, Mouse().eventCol, Mouse().eventRow);
  if (!clicked) {
    edit.command = EntryCmd::None;
    return;
  }
  screen.clickedId = *clicked;
  if (screen.clickedId != field.id || Has(field, FoExitField)) {
    edit.leaving = true;
  } else if (!screen.readOnly && Has2(field, Fo2ClickToggles)) {
    edit.command = EntryCmd::Toggle;
    edit.leaving = true;
  }
}

void PerformCommand(FieldEdit& edit, Key key) {
  EntryField& field = *edit.field;
  switch (edit.command) {
    case EntryCmd::None:
      if (edit.screen->beepOnBadKey) EntryBeep();
      break;
    case EntryCmd::Char:
      TypeChar(edit, KeyChar(key));
      break;
    case EntryCmd::Restore:
      edit.text = edit.startText;
      RecomputeTextEnd(edit);
      PlaceAsEntered(edit);
      break;
    case EntryCmd::Home:
      MoveHome(edit);
      break;
    case EntryCmd::End:
      MoveEnd(edit);
      break;
    case EntryCmd::Left:
      MoveLeft(edit);
      break;
    case EntryCmd::Right:
      MoveRight(edit);
      break;
    case EntryCmd::WordLeft:
      MoveWordLeft(edit);
      break;
    case EntryCmd::WordRight:
      MoveWordRight(edit);
      break;
    case EntryCmd::Backspace:
      DeleteBack(edit);
      break;
    case EntryCmd::Delete:
      if (edit.cursor <= edit.textEnd) DeleteAt(edit, edit.cursor);
      break;
    case EntryCmd::ClearField:
      if (!FieldOvertypeOnly(edit)) ClearText(edit);
      break;
    case EntryCmd::DeleteToEnd:
      DeleteToEnd(edit);
      break;
    case EntryCmd::DeleteToStart:
      DeleteToStart(edit);
      break;
    case EntryCmd::DeleteWord:
      DeleteWord(edit);
      break;
    case EntryCmd::InsertToggle:
      if (!Has(field, FoFixedInsert)) {
        EntryInsertMode() = !EntryInsertMode();
        ShowInsertState();
      }
      break;
    case EntryCmd::Help:
      if (EntryHelpHook()) EntryHelpHook()(kEntryHelpComponent, nullptr, field.help);
      break;
    case EntryCmd::Tab:
      MoveTab(edit);
      break;
    case EntryCmd::BackTab:
      MoveBackTab(edit);
      break;
    case EntryCmd::Enter:
      if (Has(field, FoExitField)) edit.command = EntryCmd::UserFirst;
      edit.leaving = true;
      break;
    case EntryCmd::Quit:
      edit.text = edit.startText;
      edit.leaving = true;
      break;
    case EntryCmd::Click:
      Click(edit);
      break;
    default:  // the moves between fields and the commands that end the edit
      edit.leaving = true;
  }
}

// True when the working text may become the field's edit text; otherwise the operator stays
// in the field with the text as typed.
bool PassesChecks(FieldEdit& edit) {
  EntryField& field = *edit.field;
  // The result is a position counted from 1, with 0 for no illegal character. An illegal character
  // is reported without calling validate.
  const std::size_t illegal = PictureFirstIllegal(field.picture, edit.text);
  if (illegal == 0 && !field.validate) {
    field.text = edit.text;
    return true;
  }
  // validate looks at the field itself, so the new text has to be in place during the call and is
  // taken out again if it fails.
  const std::string oldText = field.text;
  field.text = edit.text;
  std::uint8_t code = kEntryErrIllegalChar;
  std::string message(kEntryMsgIllegalChar);
  if (illegal == 0) {
    code = 0;
    message.clear();
    if (field.validate(field, code, message)) return true;
  }
  field.text = oldText;
  edit.firstKey = Has(field, FoClearFirst);
  // The cursor goes to the illegal character, or back to where it stood before the leaving
  // command. A character typed at the last position may have pushed it one beyond, and prevCursor
  // undoes that.
  edit.cursor = illegal != 0 ? static_cast<int>(illegal) : edit.prevCursor;
  EntryReportError(*edit.screen, code, message);
  if (edit.screen->preEditHook) edit.screen->preEditHook(*edit.screen);
  if (edit.firstKey) MoveHome(edit);
  return false;
}

// One command, read or pending; true when the field is done.
bool Step(FieldEdit& edit, EntryCmd pending) {
  Key key = 0;
  edit.command = pending != EntryCmd::None ? pending : ReadEntryCommand(key);
  if (edit.command == EntryCmd::Increment || edit.command == EntryCmd::Decrement) {
    edit.command = KeyChar(key) != 0 ? EntryCmd::Char : EntryCmd::None;
  }
  if (!Allowed(edit, edit.command)) edit.command = EntryCmd::None;
  if (edit.command == EntryCmd::CtrlChar) edit.command = ReadControlChar(edit, key);
  if (edit.command != EntryCmd::Char) edit.firstKey = false;
  edit.prevCursor = edit.cursor;
  edit.leaving = false;
  PerformCommand(edit, key);
  EntryLastCommand() = edit.command;
  if (!edit.leaving || !MayLeave(*edit.field, edit.command)) return false;
  if (edit.command == EntryCmd::Quit || edit.screen->readOnly) return true;
  return PassesChecks(edit);
}

}  // namespace

EntryCmd EntryEditField(EntryMode mode, EntryScreen& screen, EntryField& field) {
  FieldEdit edit;
  FieldEditStart(edit, screen, field);
  const std::string original = field.text;
  const BreakCheckOff breakCheckOff;
  const CursorShape shape = CursorGetShape();
  PlaceByMode(edit, mode);
  const bool insertMode = EntryInsertMode();
  if (Has(field, FoFixedInsert)) EntryInsertMode() = Has(field, FoInsertOn);
  ShowInsertState();
  field.options2 = static_cast<std::uint16_t>(field.options2 & ~Fo2Modified);

  EntryCmd pending = EntryLastCommand();
  bool done = false;
  while (!done) {
    DrawEditing(edit);
    done = Step(edit, pending);
    pending = EntryCmd::None;
  }

  if (edit.command != EntryCmd::Quit && field.text != original) {
    field.options2 |= Fo2Modified;
  }
  if (Has(field, FoFixedInsert)) EntryInsertMode() = insertMode;
  CursorSetShape(shape);
  EntryLastCommand() = edit.command;
  return edit.command;
}

}  // namespace kor
