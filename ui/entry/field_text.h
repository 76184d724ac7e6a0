// The working state of one field edit and the changes the editing commands make to it:
// cursor moves, typing and deleting inside the picture's segments. Positions are from 1.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/entry/entry_edit.h"

namespace kor {

struct FieldEdit {
  EntryScreen* screen = nullptr;
  EntryField* field = nullptr;
  std::string text;            // the working text
  std::string startText;       // for restore and for telling a change
  std::vector<bool> editable;  // by position; index 0 and length + 1 are not editable
  int first = 0, last = 0;     // first and last editable positions
  int editableCount = 0;
  int textEnd = 0;  // last editable position holding a non-blank; 0 when none
  int cursor = 1;
  int prevCursor = 1;
  int scroll = 0;
  bool firstKey = true;
  EntryCmd command = EntryCmd::None;  // the command being carried out; a leaving move may change it
  bool leaving = false;               // the command ends the field, if the field lets it
};

// Sets up the positions from the field's picture and copies its edit text.
void FieldEditStart(FieldEdit& edit, EntryScreen& screen, EntryField& field);

bool FieldIsEditable(const FieldEdit& edit, int pos);
// Deleting, clearing and inserting are not allowed in these fields.
bool FieldOvertypeOnly(const FieldEdit& edit);
int SegmentStart(const FieldEdit& edit, int pos);
int SegmentEnd(const FieldEdit& edit, int pos);
void RecomputeTextEnd(FieldEdit& edit);

void MoveHome(FieldEdit& edit);
void MoveEnd(FieldEdit& edit);
void MoveLeft(FieldEdit& edit);
void MoveRight(FieldEdit& edit);
void MoveWordLeft(FieldEdit& edit);
void MoveWordRight(FieldEdit& edit);
void MoveTab(FieldEdit& edit);
void MoveBackTab(FieldEdit& edit);

void TypeChar(FieldEdit& edit, std::uint8_t ch);
void ClearText(FieldEdit& edit);
void DeleteAt(FieldEdit& edit, int pos);
void DeleteBack(FieldEdit& edit);  // Backspace
void DeleteToEnd(FieldEdit& edit);
void DeleteToStart(FieldEdit& edit);
void DeleteWord(FieldEdit& edit);

// Leaves the field when a move took the cursor out at either end and the field allows it.
void AutoLeave(FieldEdit& edit);

}  // namespace kor
