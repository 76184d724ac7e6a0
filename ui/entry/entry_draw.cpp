#include <algorithm>
#include <optional>
#include <string>

#include "ui/entry/entry_edit.h"
#include "ui/entry/picture.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

bool Protected(const EntryField& field) {
  return (field.options & FoProtected) != 0;
}
bool Delimited(const EntryScreen& screen) {
  return screen.leftDelim != 0 && screen.rightDelim != 0;
}

// The form columns of a field's area, its delimiters included.
int AreaFirstCol(const EntryScreen& screen, const EntryField& field) {
  return field.col - (Delimited(screen) ? 1 : 0);
}
int AreaLastCol(const EntryScreen& screen, const EntryField& field) {
  return field.col + field.width - 1 + (Delimited(screen) ? 1 : 0);
}
// An empty prompt ends one column before it starts, which adds nothing to the measured width.
int PromptLastCol(const EntryField& field) {
  return field.promptCol + static_cast<int>(field.prompt.size()) - 1;
}

// The whole span must lie inside the area; a prompt or field that would be cut at an edge is
// dropped entirely.
bool Shows(const EntryScreen& screen, int row, int firstCol, int lastCol) {
  const int screenRow = EntryScreenRow(screen, row);
  return screenRow >= screen.top && screenRow <= screen.bottom &&
         EntryScreenCol(screen, firstCol) >= screen.left &&
         EntryScreenCol(screen, lastCol) <= screen.right;
}

bool Hits(const EntryScreen& screen, int row, int firstCol, int lastCol, int atCol, int atRow) {
  return Shows(screen, row, firstCol, lastCol) && atRow == EntryScreenRow(screen, row) &&
         atCol >= EntryScreenCol(screen, firstCol) && atCol <= EntryScreenCol(screen, lastCol);
}

// Forms larger than their area are not drawn off screen: what lies outside is left out.
void Measure(EntryScreen& screen) {
  int rows = 0;
  int cols = 0;
  for (const EntryField* field = screen.first; field != nullptr; field = field->next) {
    rows = std::max({rows, static_cast<int>(field->promptRow), static_cast<int>(field->row)});
    cols = std::max({cols, PromptLastCol(*field), AreaLastCol(screen, *field)});
  }
  // Form positions count from 1, so the largest one is also the size needed. In an area of 80
  // columns, a field at column 70 with width 11 ends at 80 and fits; with delimiters it ends at 81
  // and does not.
  const bool fits =
      rows <= screen.bottom - screen.top + 1 && cols <= screen.right - screen.left + 1;
  screen.virtualState = fits ? 0 : 1;
}

// The frame lies one cell outside the area. The frame characters are shared state, so they are put
// back afterwards.
void DrawScreenFrame(const EntryScreen& screen) {
  const FrameChars saved = CurrentFrameChars();
  SetCurrentFrameChars(screen.frameChars);
  DrawFrame(screen.left - 1, screen.top - 1, screen.right + 1, screen.bottom + 1,
            screen.frameColour, screen.frameColour, "");
  SetCurrentFrameChars(saved);
}

}  // namespace

std::optional<std::uint16_t> EntryFieldAt(const EntryScreen& screen, int col, int row) {
  for (const EntryField* field = screen.first; field; field = field->next) {
    if (Protected(*field)) continue;
    const bool onPrompt = !field->prompt.empty() && Hits(screen, field->promptRow, field->promptCol,
                                                         PromptLastCol(*field), col, row);
    const bool onArea = Hits(screen, field->row, AreaFirstCol(screen, *field),
                             AreaLastCol(screen, *field), col, row);
    if (onPrompt || onArea) return field->id;
  }
  return std::nullopt;
}

void EntryDrawField(const EntryScreen& screen, const EntryField& field) {
  const int col = EntryScreenCol(screen, field.col);
  const int row = EntryScreenRow(screen, field.row);
  if (Delimited(screen)) {
    const Attr delim =
        field.id == screen.currentId ? screen.delimColourCurrent : screen.delimColour;
    ScreenWriteRepeat(col - 1, row, screen.leftDelim, 1, delim);
    ScreenWriteRepeat(col + field.width, row, screen.rightDelim, 1, delim);
  }
  const bool isProtected = Protected(field);
  const Attr colour = isProtected ? field.fieldColourProtected : field.fieldColour;
  const Attr control = isProtected ? field.fieldColourProtected : field.controlColour;
  std::string shown = field.text;
  // Text not yet loaded, or trimmed, can be shorter than the picture; only this local copy is
  // padded.
  if (shown.size() < field.picture.size()) shown.resize(field.picture.size(), ' ');
  EntryDrawText(col, row, field.width, 0, {colour, control, field.padChar, field.options},
                field.picture, shown);
}

void EntryDrawScreen(EntryScreen& screen) {
  const bool mouseShown = Mouse().visible;
  if (mouseShown) MouseHide();
  if (screen.framed) DrawScreenFrame(screen);
  if (screen.virtualState == kEntryVirtualUnknown) Measure(screen);
  // Field ids stay below kEntryMaxFields, so the substitute id matches none of them. The real id
  // is back before drawnHook runs.
  const std::uint16_t currentId = screen.currentId;
  screen.currentId = kEntryNoCurrentId;
  for (EntryField* field = screen.first; field != nullptr; field = field->next) {
    if (Shows(screen, field->promptRow, field->promptCol, PromptLastCol(*field))) {
      ScreenWrite(EntryScreenCol(screen, field->promptCol),
                  EntryScreenRow(screen, field->promptRow), field->prompt,
                  Protected(*field) ? field->promptColourProtected : field->promptColour);
    }
    // Fields outside the area are loaded too, so their text is current for later checks.
    if (field->convert) field->convert(*field, false);
    if (Shows(screen, field->row, AreaFirstCol(screen, *field), AreaLastCol(screen, *field))) {
      EntryDrawField(screen, *field);
    }
  }
  screen.currentId = currentId;
  if (screen.drawnHook) screen.drawnHook(screen);
  if (mouseShown) MouseShow();
}

}  // namespace kor
