// What the line editor's files share besides the public interface.
#pragma once

#include <cstdint>

#include "ui/entry/line_editor.h"

namespace kor {

LineCmd& LineLastCommandRef();
Key& LineLastKeyRef();
// One key through LineKeyReader, into LineLastKey.
Key LineReadKey();
// A position given to the editor, as a screen position.
void LineScreenPos(int& col, int& row);

}  // namespace kor
