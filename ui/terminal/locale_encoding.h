// The character encoding of the locale set with setlocale, both ways: what the terminal is
// sent for a character, and which character a typed byte is.
#pragma once

#include "ui/terminal/glyph_set.h"
#include "ui/terminal/single_byte_characters.h"

namespace kor {

CharacterEncoder LocaleEncoder();

// The characters of a locale of one byte a character. A byte the locale does not read as a
// character alone (in the C locale, any from 80h up) is taken as ISO-8859-1, as a terminal
// set up for no locale sends it.
SingleByteCharacters LocaleSingleBytes();

}  // namespace kor
