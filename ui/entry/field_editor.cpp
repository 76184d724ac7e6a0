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

bool Has(const EntryField& field, std::uint16_t option) {
  return (field.options & option) != 0;
}
bool Has2(const EntryField& field, std::uint16_t option) {
  return (field.options2 & option) != 0;
}

// A read-only screen and an exit field take only moves, help and the leaving commands.
bool Allowed(const FieldEdit& edit, std::uint8_t command) {
  if (command > EntryCmdClick) return false;
  if (!edit.screen->readOnly && !Has(*edit.field, FoExitField)) return true;
  return (command >= EntryCmdHome && command <= EntryCmdWordRight) ||
         (command >= EntryCmdInsertToggle && command <= EntryCmdBackTab) ||
         command >= EntryCmdEnter;
}

// The first and last fields keep the cursor from walking out of the form where wrap is off.
bool MayLeave(const EntryField& field, std::uint8_t command) {
  const bool forward = !Has2(field, Fo2NoExitForward);
  const bool back = !Has2(field, Fo2NoExitBack);
  switch (command) {
    case EntryCmdRight:
    case EntryCmdWordRight:
    case EntryCmdTab:
    case EntryCmdDown:
      return forward;
    case EntryCmdEnter:
      return forward || Has2(field, Fo2EnterLeaves);
    case EntryCmdLeft:
    case EntryCmdWordLeft:
    case EntryCmdBackTab:
    case EntryCmdPrevious:
    case EntryCmdUp:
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

void PlaceByMode(FieldEdit& edit, std::uint8_t mode) {
  switch (mode) {
    case kEntryModeFromRight:
      edit.cursor = edit.last;
      if (edit.last > edit.field->width) {
        edit.cursor = edit.field->width;
        while (edit.cursor < edit.last && !FieldIsEditable(edit, edit.cursor)) ++edit.cursor;
        edit.cursor = std::max(edit.cursor, edit.first);
      }
      break;
    case kEntryModeBackTab:
      edit.cursor = SegmentStart(edit, edit.last);
      break;
    case kEntryModeWordLeft:
      edit.cursor = edit.last;
      if (edit.editableCount > 1) MoveWordLeft(edit);
      break;
    default:
      PlaceAsEntered(edit);
  }
}

void DrawEditing(FieldEdit& edit) {
  const EntryField& field = *edit.field;
  edit.cursor = std::clamp(edit.cursor, edit.first, edit.last);
  if (edit.cursor > field.width + edit.scroll) edit.scroll = edit.cursor - field.width;
  if (edit.cursor < edit.scroll + 1) edit.scroll = edit.cursor - 1;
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

std::uint8_t ReadEntryCommand(Key& key) {
  const KeyReader plain = ReadOneKey;
  const bool chord = Mouse().chord;
  Mouse().chord = true;
  const std::uint8_t command = ReadCommand(EntryKeyTable(), plain, key);
  Mouse().chord = chord;
  return command;
}

// The key after Ctrl-P, typed as it is; the full block shows that one is awaited.
std::uint8_t ReadControlChar(const FieldEdit& edit, Key& key) {
  if (edit.field->controlColour == edit.field->editColour) return EntryCmdNone;
  CursorSetShape(CursorShape::FullBlock);
  key = ReadOneKey();
  ShowInsertState();
  return EntryCmdChar;
}

// A click beside every field does nothing.
void Click(FieldEdit& edit) {
  EntryScreen& screen = *edit.screen;
  const EntryField& field = *edit.field;
  if (screen.count == 1) {
    edit.command = EntryCmdEnter;
    edit.leaving = true;
    return;
  }
  const auto clicked = EntryFieldAt(screen, Mouse().eventCol, Mouse().eventRow);
  if (!clicked) {
    edit.command = EntryCmdNone;
    return;
  }
  screen.clickedId = *clicked;
  if (screen.clickedId != field.id || Has(field, FoExitField)) {
    edit.leaving = true;
  } else if (!screen.readOnly && Has2(field, Fo2ClickToggles)) {
    edit.command = EntryCmdToggle;
    edit.leaving = true;
  }
}

void PerformCommand(FieldEdit& edit, Key key) {
  EntryField& field = *edit.field;
  switch (edit.command) {
    case EntryCmdNone:
      if (edit.screen->beepOnBadKey) EntryBeep();
      break;
    case EntryCmdChar:
      TypeChar(edit, KeyChar(key));
      break;
    case EntryCmdRestore:
      edit.text = edit.startText;
      RecomputeTextEnd(edit);
      PlaceAsEntered(edit);
      break;
    case EntryCmdHome:
      MoveHome(edit);
      break;
    case EntryCmdEnd:
      MoveEnd(edit);
      break;
    case EntryCmdLeft:
      MoveLeft(edit);
      break;
    case EntryCmdRight:
      MoveRight(edit);
      break;
    case EntryCmdWordLeft:
      MoveWordLeft(edit);
      break;
    case EntryCmdWordRight:
      MoveWordRight(edit);
      break;
    case EntryCmdBackspace:
      DeleteBack(edit);
      break;
    case EntryCmdDelete:
      if (edit.cursor <= edit.textEnd) DeleteAt(edit, edit.cursor);
      break;
    case EntryCmdClearField:
      if (!FieldOvertypeOnly(edit)) ClearText(edit);
      break;
    case EntryCmdDeleteToEnd:
      DeleteToEnd(edit);
      break;
    case EntryCmdDeleteToStart:
      DeleteToStart(edit);
      break;
    case EntryCmdDeleteWord:
      DeleteWord(edit);
      break;
    case EntryCmdInsertToggle:
      if (!Has(field, FoFixedInsert)) {
        EntryInsertMode() = !EntryInsertMode();
        ShowInsertState();
      }
      break;
    case EntryCmdHelp:
      if (EntryHelpHook()) EntryHelpHook()(kEntryHelpComponent, nullptr, field.help);
      break;
    case EntryCmdTab:
      MoveTab(edit);
      break;
    case EntryCmdBackTab:
      MoveBackTab(edit);
      break;
    case EntryCmdEnter:
      if (Has(field, FoExitField)) edit.command = EntryCmdUserFirst;
      edit.leaving = true;
      break;
    case EntryCmdQuit:
      edit.text = edit.startText;
      edit.leaving = true;
      break;
    case EntryCmdClick:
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
  const std::size_t illegal = PictureFirstIllegal(field.picture, edit.text);
  if (illegal == 0 && !field.validate) {
    field.text = edit.text;
    return true;
  }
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
  edit.cursor = illegal != 0 ? static_cast<int>(illegal) : edit.prevCursor;
  EntryReportError(*edit.screen, code, message);
  if (edit.screen->preEditHook) edit.screen->preEditHook(*edit.screen);
  if (edit.firstKey) MoveHome(edit);
  return false;
}

// One command, read or pending; true when the field is done.
bool Step(FieldEdit& edit, std::uint8_t pending) {
  Key key = 0;
  edit.command = pending != EntryCmdNone ? pending : ReadEntryCommand(key);
  if (edit.command == EntryCmdIncrement || edit.command == EntryCmdDecrement) {
    edit.command = KeyChar(key) != 0 ? EntryCmdChar : EntryCmdNone;
  }
  if (!Allowed(edit, edit.command)) edit.command = EntryCmdNone;
  if (edit.command == EntryCmdCtrlChar) edit.command = ReadControlChar(edit, key);
  if (edit.command != EntryCmdChar) edit.firstKey = false;
  edit.prevCursor = edit.cursor;
  edit.leaving = false;
  PerformCommand(edit, key);
  EntryLastCommand() = edit.command;
  if (!edit.leaving || !MayLeave(*edit.field, edit.command)) return false;
  if (edit.command == EntryCmdQuit || edit.screen->readOnly) return true;
  return PassesChecks(edit);
}

}  // namespace

std::uint8_t EntryEditField(std::uint8_t mode, EntryScreen& screen, EntryField& field) {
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

  std::uint8_t pending = EntryLastCommand();
  bool done = false;
  while (!done) {
    DrawEditing(edit);
    done = Step(edit, pending);
    pending = EntryCmdNone;
  }

  if (edit.command != EntryCmdQuit && field.text != original) {
    field.options2 |= Fo2Modified;
  }
  if (Has(field, FoFixedInsert)) EntryInsertMode() = insertMode;
  CursorSetShape(shape);
  EntryLastCommand() = edit.command;
  return edit.command;
}

}  // namespace kor
