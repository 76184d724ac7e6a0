#include "ui/entry/picture.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>
#include <variant>

namespace kor {
namespace {

// --- Code page 437 case, as data.

struct CasePair {
  std::uint8_t small;
  std::uint8_t capital;
};

// The small letters of the code page beyond ASCII and the capital each takes. The first
// kOwnCapitals have a capital in the code page; the others take the plain letter.
constexpr CasePair kCodePageCase[] = {
    {0x81, 0x9A},  // u umlaut
    {0x82, 0x90},  // e acute
    {0x84, 0x8E},  // a umlaut
    {0x86, 0x8F},  // a ring
    {0x87, 0x80},  // c cedilla
    {0x91, 0x92},  // ae
    {0x94, 0x99},  // o umlaut
    {0xA4, 0xA5},  // n tilde
    {0x83, 'A'},   // a circumflex
    {0x85, 'A'},   // a grave
    {0xA0, 'A'},   // a acute
    {0xA6, 'A'},   // feminine ordinal
    {0x88, 'E'},   // e circumflex
    {0x89, 'E'},   // e umlaut
    {0x8A, 'E'},   // e grave
    {0x8B, 'I'},   // i umlaut
    {0x8C, 'I'},   // i circumflex
    {0x8D, 'I'},   // i grave
    {0xA1, 'I'},   // i acute
    {0x93, 'O'},   // o circumflex
    {0x95, 'O'},   // o grave
    {0xA2, 'O'},   // o acute
    {0xA7, 'O'},   // masculine ordinal
    {0x96, 'U'},   // u circumflex
    {0x97, 'U'},   // u grave
    {0xA3, 'U'},   // u acute
    {0x98, 'Y'},   // y umlaut
};
// Depends on the order of the rows above: a new pair with a capital of its own must go among the
// first ones and raise this count.
constexpr std::size_t kOwnCapitals = 8;

using CaseTable = std::array<std::uint8_t, 256>;

constexpr CaseTable IdentityTable() {
  CaseTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i);
  return table;
}

constexpr CaseTable UpperTable() {
  CaseTable table = IdentityTable();
  for (std::size_t c = 'a'; c <= 'z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
  for (const CasePair& pair : kCodePageCase) table[pair.small] = pair.capital;
  return table;
}

constexpr CaseTable LowerTable() {
  CaseTable table = IdentityTable();
  for (std::size_t c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<std::uint8_t>(c - 'A' + 'a');
  // Only pairs with their own capital are reversed. Reversing {0x83, 'A'} too would turn 'A' into
  // 0x83 instead of 'a'.
  for (std::size_t i = 0; i < kOwnCapitals; ++i) {
    table[kCodePageCase[i].capital] = kCodePageCase[i].small;
  }
  return table;
}

constexpr CaseTable kUpperTable = UpperTable();
constexpr CaseTable kLowerTable = LowerTable();

// --- Module state.

std::array<EntryCharSet, kEntryUserSetCount> FullSets() {
  std::array<EntryCharSet, kEntryUserSetCount> sets;
  // A new set is empty and would refuse everything; filled, a user set accepts every character
  // until it is replaced.
  for (EntryCharSet& set : sets) set.set();
  return sets;
}

struct PictureModule {
  PictureSettings settings;
  std::array<EntryCharSet, kEntryUserSetCount> userSets = FullSets();
  std::array<std::uint8_t, kEntryUserSetCount> userCase{};
  std::array<std::uint8_t, kEntryUserSetCount> literalSubstitutes = {1, 2, 3, 4, 5, 6, 7, 8};
  EntryNumberSettings numberFormat;
};

PictureModule pictureModule;

// --- The built-in sets and the picture characters.

constexpr std::uint8_t Byte(char c) {
  return static_cast<std::uint8_t>(c);
}

bool InRange(std::uint8_t ch, std::uint8_t low, std::uint8_t high) {
  return ch >= low && ch <= high;
}

bool InLetterSet(std::uint8_t ch) {
  return ch == ' ' || ch == ',' || ch == '-' || ch == '.' || InRange(ch, 'A', 'Z') ||
         InRange(ch, 'a', 'z') || InRange(ch, 128, 154) || InRange(ch, 160, 167);
}

// The blank belongs to the letter, digit and number sets because PictureMerge fills positions
// without a value with blanks, and these must still pass PictureFirstIllegal.
bool InDigitSet(std::uint8_t ch) {
  return ch == ' ' || InRange(ch, '0', '9');
}

bool InNumberSet(std::uint8_t ch) {
  return InDigitSet(ch) || ch == '-' || ch == '.';
}

// 0 to 7 for the picture characters '1' to '8'.
std::optional<std::size_t> UserSetIndex(std::uint8_t pictureChar) {
  if (!InRange(pictureChar, '1', '8')) return std::nullopt;
  return static_cast<std::size_t>(pictureChar - '1');
}

constexpr std::string_view kDigitPictureChars = "9DdHhMmSsy";
// Whatever is not listed here is a literal, so a character added to Accepted or Converted has no
// effect as an input position until it is listed too. Case matters: 'Y' takes yes or no, 'y' a
// digit.
constexpr std::string_view kPictureChars = "X!LaAl9DdHhMmSsy#BYte12345678";

bool IsDigitPictureChar(std::uint8_t pictureChar) {
  return kDigitPictureChars.find(static_cast<char>(pictureChar)) != std::string_view::npos;
}

std::uint8_t Converted(std::uint8_t pictureChar, std::uint8_t ch) {
  switch (pictureChar) {
    case '!':
    case 'A':
    case 'B':
    case 'Y':
      return EntryUpperCase(ch);
    case 'L':
    case 'l':
      return EntryLowerCase(ch);
    default:
      break;
  }
  const auto user = UserSetIndex(pictureChar);
  if (!user) return ch;
  switch (pictureModule.userCase[*user]) {
    case kEntryCaseUpper:
      return EntryUpperCase(ch);
    case kEntryCaseLower:
      return EntryLowerCase(ch);
    default:
      return ch;
  }
}

// The am/pm letters ('t', 'e') keep their case as typed: the time pictures write them small.
bool Accepted(std::uint8_t pictureChar, std::uint8_t ch) {
  if (IsDigitPictureChar(pictureChar)) return InDigitSet(ch);
  switch (pictureChar) {
    case 'X':
    case '!':
    case 'L':
      return true;
    case 'a':
    case 'A':
    case 'l':
      return InLetterSet(ch);
    case '#':
      return InNumberSet(ch);
    case 'B':
      return ch == 'T' || ch == 'F';
    case 'Y':
      return ch == 'Y' || ch == 'N';
    case 't':
      return EntryUpperCase(ch) == 'A' || EntryUpperCase(ch) == 'P';
    case 'e':
      return EntryUpperCase(ch) == 'M';
    default:
      break;
  }
  const auto user = UserSetIndex(pictureChar);
  return user && pictureModule.userSets[*user].test(ch);
}

std::uint8_t LiteralShown(std::uint8_t literal) {
  return InRange(literal, 1, kEntryUserSetCount) ? pictureModule.literalSubstitutes[literal - 1u]
                                                 : literal;
}

// --- Drawing.

// While pad or mask characters are put in, '$' and ',' count as editable too.
bool EditableForDrawing(std::uint8_t pictureChar) {
  return PictureIsEditable(pictureChar) || pictureChar == '$' || pictureChar == ',';
}

void PutPadAndMask(std::string& text, std::string_view picture, const EntryTextStyle& style) {
  const std::size_t n = std::min(text.size(), picture.size());
  const auto editable = [&](std::size_t i) { return EditableForDrawing(Byte(picture[i])); };
  const bool masked = (style.options & FoMasked) != 0;
  const char pad = static_cast<char>(style.padChar);
  const char mask = static_cast<char>(pictureModule.settings.maskChar);
  if ((style.options & FoRightJustify) != 0) {
    std::size_t i = 0;
    while (i < n && !editable(i)) ++i;
    for (; i < n && editable(i) && text[i] == ' '; ++i) text[i] = pad;
    for (; masked && i < n; ++i) {
      if (editable(i)) text[i] = mask;
    }
    return;
  }
  for (std::size_t start = 0; start < n;) {
    if (!editable(start)) {
      ++start;
      continue;
    }
    std::size_t end = start;
    while (end < n && editable(end)) ++end;
    std::size_t blanks = end;
    while (blanks > start && text[blanks - 1] == ' ') --blanks;
    for (std::size_t i = start; i < end; ++i) {
      if (i >= blanks) {
        text[i] = pad;
      } else if (masked) {
        text[i] = mask;
      }
    }
    start = end;
  }
}

void WriteShowingControls(int col, int row, std::string_view text, const EntryTextStyle& style) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t ch = Byte(text[i]);
    const bool control = ch < 32;
    // Code 1 shows as 'A', 64 above it; the control colour tells it from a real letter, which is
    // why each cell is written separately.
    const char shown = static_cast<char>(control ? ch + 64 : ch);
    ScreenWrite(col + static_cast<int>(i), row, std::string_view(&shown, 1),
                control ? style.controlColour : style.colour);
  }
}

// The trim is needed for EntryReadLong, which refuses blanks behind the digits, as a
// left-justified field has them.
std::string StrippedValue(const EntryField& field) {
  return EntryTrim(PictureStrip(field.picture, field.text));
}

}  // namespace

void EntryPicturesInit() {
  pictureModule = PictureModule{};
}
std::array<EntryCharSet, kEntryUserSetCount>& EntryUserSets() {
  return pictureModule.userSets;
}
std::array<std::uint8_t, kEntryUserSetCount>& EntryUserCase() {
  return pictureModule.userCase;
}
std::array<std::uint8_t, kEntryUserSetCount>& EntryLiteralSubstitutes() {
  return pictureModule.literalSubstitutes;
}
EntryNumberSettings& EntryNumberFormat() {
  return pictureModule.numberFormat;
}
std::uint8_t& EntryMaskChar() {
  return pictureModule.settings.maskChar;
}
bool& EntryShowControls() {
  return pictureModule.settings.showControls;
}

EntryCharSet EntryMakeSet(std::string_view members) {
  EntryCharSet set;
  for (const char c : members) set.set(Byte(c));
  return set;
}

std::uint8_t EntryUpperCase(std::uint8_t ch) {
  return kUpperTable[ch];
}
std::uint8_t EntryLowerCase(std::uint8_t ch) {
  return kLowerTable[ch];
}

bool PictureIsEditable(std::uint8_t pictureChar) {
  return kPictureChars.find(static_cast<char>(pictureChar)) != std::string_view::npos;
}

bool PictureHasLiterals(std::string_view picture) {
  return std::any_of(picture.begin(), picture.end(),
                     [](char p) { return !PictureIsEditable(Byte(p)); });
}

// Converts ch in place before testing it, so the caller sees the converted character even when it
// is refused.
bool PictureAccepts(std::uint8_t pictureChar, std::uint8_t& ch, bool convert) {
  if (convert) ch = Converted(pictureChar, ch);
  return Accepted(pictureChar, ch);
}

// Returns a position counted from 1, or 0 when nothing is wrong: picture "999" with "1x2" gives 2.
// Nothing is converted, and positions beyond the shorter of the two are not looked at.
std::size_t PictureFirstIllegal(std::string_view picture, std::string_view text) {
  const std::size_t n = std::min(picture.size(), text.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t p = Byte(picture[i]);
    if (PictureIsEditable(p) && !Accepted(p, Byte(text[i]))) return i + 1;
  }
  return 0;
}

// Lays the value into the editable positions, from the left or, right-justified, from the right.
// Picture "99-999" with "1234" gives "12-34 " from the left and " 1-234" from the right. A value
// with too many characters loses those at the far end: its tail from the left, its front from the
// right.
std::string PictureMerge(std::string_view picture, std::string_view value, std::uint16_t options) {
  const bool fromRight = (options & FoRightJustify) != 0;
  const std::size_t n = picture.size();
  std::string result(picture);
  std::size_t taken = 0;
  for (std::size_t step = 0; step < n; ++step) {
    const std::size_t i = fromRight ? n - 1 - step : step;
    const std::uint8_t p = Byte(picture[i]);
    std::uint8_t shown = ' ';
    if (!PictureIsEditable(p)) {
      // A literal uses up no character of the value.
      shown = LiteralShown(p);
    } else if (taken < value.size()) {
      const std::size_t from = fromRight ? value.size() - 1 - taken : taken;
      shown = Converted(p, Byte(value[from]));
      ++taken;
    }
    result[i] = static_cast<char>(shown);
  }
  return result;
}

std::string PictureStrip(std::string_view picture, std::string_view text) {
  if (text.size() != picture.size()) return std::string(text);
  const std::size_t point = picture.find('.');
  const std::size_t dollar = picture.find('$');
  const std::size_t dollarEnd = picture.find_first_not_of('$', dollar);
  std::string result;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    const bool inDollarRun = dollar != std::string_view::npos && i >= dollar && i < dollarEnd;
    if (PictureIsEditable(Byte(picture[i])) || i == point || inDollarRun || picture[i] == ',') {
      result += text[i];
    }
  }
  const EntryNumberSettings& format = pictureModule.numberFormat;
  if (dollar != std::string_view::npos && !format.currency.empty()) {
    const std::size_t at = result.find(format.currency);
    if (at != std::string::npos) result.erase(at, format.currency.size());
  }
  if (picture.find(',') != std::string_view::npos) {
    std::erase(result, static_cast<char>(format.thousandsChar));
  }
  if (point != std::string_view::npos) {
    const std::size_t at = result.find(static_cast<char>(format.decimalChar));
    if (at != std::string::npos) result[at] = '.';
  }
  return result;
}

std::string EntryTrim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

void EntryDrawText(int col, int row, int width, int scroll, const EntryTextStyle& style,
                   std::string_view picture, std::string_view text) {
  if (width <= 0) return;
  const bool masked = (style.options & FoMasked) != 0;
  std::string shown(text);
  if (style.padChar != ' ' || masked) PutPadAndMask(shown, picture, style);
  const std::size_t from = std::min(static_cast<std::size_t>(std::max(scroll, 0)), shown.size());
  std::string visible = shown.substr(from, static_cast<std::size_t>(width));
  visible.resize(static_cast<std::size_t>(width), ' ');

  const bool mouseShown = Mouse().visible;
  if (mouseShown) MouseHide();
  if (style.colour == style.controlColour || masked || !pictureModule.settings.showControls) {
    ScreenWrite(col, row, visible, style.colour);
  } else {
    WriteShowingControls(col, row, visible, style);
  }
  if (mouseShown) MouseShow();
}

// Takes leading blanks, a sign, then decimal digits or '$' and hexadecimal ones: "-$10" is -16.
// The sign must come before the '$', and a sign or '$' with nothing behind it gives no number.
std::optional<std::int32_t> EntryReadLong(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  const bool negative = text[i] == '-';
  if (text[i] == '-' || text[i] == '+') ++i;
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  const char* begin = text.data() + i;
  const char* end = text.data() + text.size();
  std::uint64_t magnitude = 0;
  const auto [stop, error] = std::from_chars(begin, end, magnitude, base);
  if (error != std::errc{} || stop != end) return std::nullopt;
  // A negative number may go one further than a positive one; 64 bits hold 2147483648 while it is
  // negated.
  const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
  if (magnitude > limit) return std::nullopt;
  const auto value = static_cast<std::int64_t>(magnitude);
  return static_cast<std::int32_t>(negative ? -value : value);
}

void EntryStringConvert(EntryField& field, bool store) {
  auto* variable = std::get_if<EntryStringVar>(&field.variable);
  if (variable == nullptr) return;
  if (store) {
    variable->set(field.text);
    return;
  }
  std::string value = variable->get();
  if (value.size() > field.picture.size()) {
    // Loading also shortens the caller's variable, so variable and field agree from the start.
    value.resize(field.picture.size());
    variable->set(value);
  }
  // A value as long as the picture is taken to hold its literals already, as a stored text does.
  // Merging "12-34" into "99-99" again would give "12--3".
  field.text = value.size() < field.picture.size()
                   ? PictureMerge(field.picture, value, field.options)
                   : std::move(value);
}

void EntryLongConvert(EntryField& field, bool store) {
  std::int32_t** variable = std::get_if<std::int32_t*>(&field.variable);
  if (variable == nullptr || *variable == nullptr) return;
  // Text that is no number is stored as 0; EntryLongValidate is what tells that case from a real
  // 0.
  if (store) {
    **variable = EntryReadLong(StrippedValue(field)).value_or(0);
  } else {
    field.text = PictureMerge(field.picture, std::to_string(**variable), field.options);
  }
}

bool EntryLongValidate(const EntryField& field, std::uint8_t& code, std::string& message) {
  const auto value = EntryReadLong(StrippedValue(field));
  if (!value) {
    code = kEntryErrNumberFormat;
    message = kEntryMsgNumberFormat;
    return false;
  }
  // Both limits are themselves allowed. On success code and message keep what the caller had in
  // them.
  if (*value < field.minValue || *value > field.maxValue) {
    code = kEntryErrNumberRange;
    message = kEntryMsgNumberRange;
    return false;
  }
  return true;
}

}  // namespace kor
