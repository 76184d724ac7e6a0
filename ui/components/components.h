// Every component's module state back to its start values: key tables, windows, pick lists,
// the help viewer, the line editor, menus and entry screens. Each starts with the plain
// keyboard read in its key-reader slot and no help.
#pragma once

namespace kor {

void ResetComponents();

}  // namespace kor
