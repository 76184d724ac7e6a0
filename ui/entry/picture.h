// The picture language of entry fields: which characters each picture position accepts, how a
// value is merged into a picture and taken out again, how a field's text is drawn, and the
// conversions and the validation of string and long-integer fields.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/entry/entry_screen.h"
#include "ui/screen/screen.h"

namespace kor {

using EntryCharSet = std::bitset<256>;

// Case modes of the user sets.
constexpr std::uint8_t kEntryCaseNone = 0;
constexpr std::uint8_t kEntryCaseUpper = 1;
constexpr std::uint8_t kEntryCaseLower = 2;

constexpr std::size_t kEntryUserSetCount = 8;

struct EntryNumberSettings {
  std::uint8_t decimalChar = '.';
  std::uint8_t thousandsChar = ',';
  std::string currency = "$";
};

// --- Module state.

// How masked fields and control characters show, as they start; EntryPicturesInit puts it back.
struct PictureSettings {
  std::uint8_t maskChar = 0x07;  // shown for each character of a masked field
  bool showControls = true;      // control characters shown as letters
};

// Resets everything below to its start value.
void EntryPicturesInit();
// The sets of picture characters '1' to '8'; each holds all 256 characters at start.
std::array<EntryCharSet, kEntryUserSetCount>& EntryUserSets();
std::array<std::uint8_t, kEntryUserSetCount>& EntryUserCase();  // kEntryCase*, 0 at start
// What a literal of code 1 to 8 is shown as when a value is merged; the codes themselves at
// start.
std::array<std::uint8_t, kEntryUserSetCount>& EntryLiteralSubstitutes();
EntryNumberSettings& EntryNumberFormat();
std::uint8_t& EntryMaskChar();
bool& EntryShowControls();

// The set of the given characters.
EntryCharSet EntryMakeSet(std::string_view members);

// --- Code page 437 case.
std::uint8_t EntryUpperCase(std::uint8_t ch);
std::uint8_t EntryLowerCase(std::uint8_t ch);

// --- Pictures. Positions are from 1.

// Whether a picture character marks an editable position (every other character is a literal).
bool PictureIsEditable(std::uint8_t pictureChar);
bool PictureHasLiterals(std::string_view picture);
// Whether the picture character accepts ch. With convert, ch is first converted as the picture
// character says and keeps the converted form, which is what is tested and what is typed.
bool PictureAccepts(std::uint8_t pictureChar, std::uint8_t& ch, bool convert);
// The first editable position whose character its picture character does not accept (tested
// as it stands), or 0.
std::size_t PictureFirstIllegal(std::string_view picture, std::string_view text);
// A text as long as the picture: literals kept (codes 1 to 8 by their substitutes), editable
// positions filled with the value's characters, converted, from the left, or with
// FoRightJustify from the right; blanks where the value runs out.
std::string PictureMerge(std::string_view picture, std::string_view value, std::uint16_t options);
// The value without the picture's literals; a text not as long as the picture is returned as it
// is.
std::string PictureStrip(std::string_view picture, std::string_view text);
// The text without blanks at either end.
std::string EntryTrim(std::string_view text);

// --- Drawing a field's text.

struct EntryTextStyle {
  Attr colour = 0x07;
  Attr controlColour = 0x07;
  std::uint8_t padChar = ' ';
  std::uint16_t options = 0;  // FoRightJustify and FoMasked count
};

// Writes the width characters of text after scroll at col, row (screen positions), with pad
// and mask characters put in as the style says and control characters shown as letters in the
// control colour.
void EntryDrawText(int col, int row, int width, int scroll, const EntryTextStyle& style,
                   std::string_view picture, std::string_view text);

// --- Conversions and validation that the fields install.

// A signed 32-bit number: optional leading blanks, an optional sign, then decimal digits or '$'
// and hexadecimal digits, nothing after them; nullopt for anything else or a value out of the
// 32-bit range.
std::optional<std::int32_t> EntryReadLong(std::string_view text);

void EntryStringConvert(EntryField& field, bool store);
void EntryLongConvert(EntryField& field, bool store);
bool EntryLongValidate(const EntryField& field, std::uint8_t& code, std::string& message);

}  // namespace kor
