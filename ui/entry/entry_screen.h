// Entry screens: forms of prompted fields, each bound to a variable of the caller and edited
// as a text shaped by a picture. This part holds the records, the module defaults that new
// fields copy, and the building and disposing of a screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "sys/counted_string.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {

// --- Field options (EntryField::options).
constexpr std::uint16_t FoFixedInsert = 0x0001;
constexpr std::uint16_t FoInsertOn = 0x0002;
constexpr std::uint16_t FoClearFirst = 0x0004;
constexpr std::uint16_t FoTrim = 0x0008;
constexpr std::uint16_t FoCursorAtEnd = 0x0010;
constexpr std::uint16_t FoAutoAdvance = 0x0020;
constexpr std::uint16_t FoAutoRetreat = 0x0040;
constexpr std::uint16_t FoMasked = 0x0080;
constexpr std::uint16_t FoRightJustify = 0x0100;
constexpr std::uint16_t FoInsertPush = 0x0200;
constexpr std::uint16_t FoNumLock = 0x0400;
constexpr std::uint16_t FoProtected = 0x0800;
constexpr std::uint16_t FoRequired = 0x1000;
constexpr std::uint16_t FoExitField = 0x2000;
constexpr std::uint16_t FoChoice = 0x4000;
constexpr std::uint16_t FoNumeric = 0x8000;

// --- Second option word (EntryField::options2).
constexpr std::uint16_t Fo2NoExitBack = 0x0001;
constexpr std::uint16_t Fo2NoExitForward = 0x0002;
constexpr std::uint16_t Fo2EnterLeaves = 0x0004;
constexpr std::uint16_t Fo2LastRow = 0x0008;
constexpr std::uint16_t Fo2FirstRow = 0x0010;
constexpr std::uint16_t Fo2ClickToggles = 0x0020;
constexpr std::uint16_t Fo2Boolean = 0x0040;
constexpr std::uint16_t Fo2Modified = 0x0080;
constexpr std::uint16_t Fo2Overtype = 0x0100;

constexpr std::uint32_t kEntryMarker = 11058;
constexpr std::uint16_t kEntryMaxFields = 1999;
// currentId while the fields are drawn, so that none of them is drawn as current.
constexpr std::uint16_t kEntryNoCurrentId = 2000;
constexpr std::uint8_t kEntryVirtualUnknown = 0xFF;
constexpr std::int16_t kEntryNoLink = -1;

// --- Error codes and their messages, as the error hook receives them.
constexpr std::uint8_t kEntryErrNotInitialised = 0;
constexpr std::uint8_t kEntryErrTooManyFields = 1;
constexpr std::uint8_t kEntryErrRange = 2;
constexpr std::uint8_t kEntryErrMemory = 3;
constexpr std::uint8_t kEntryErrNumberFormat = 4;
constexpr std::uint8_t kEntryErrNumberRange = 5;
constexpr std::uint8_t kEntryErrRequired = 6;
constexpr std::uint8_t kEntryErrIllegalChar = 9;
constexpr std::string_view kEntryMsgTooManyFields = "Too many edit fields.";
constexpr std::string_view kEntryMsgRange = "Number is out of range.";
constexpr std::string_view kEntryMsgMemory = "Insufficient memory";
constexpr std::string_view kEntryMsgNumberFormat = "Invalid number format.";
constexpr std::string_view kEntryMsgNumberRange = "Number is out of range.";
constexpr std::string_view kEntryMsgRequired = "Field is required.";
constexpr std::string_view kEntryMsgIllegalChar = "Illegal character entered.";

struct EntryField;
struct EntryScreen;

// A string variable of the caller, of whatever storage: get reads its value, set replaces it
// (a variable of fixed capacity cuts what does not fit).
struct EntryStringVar {
  std::function<std::string()> get;
  std::function<void(std::string_view)> set;
};
// A counted string of the caller as a string variable.
template <std::size_t Capacity>
EntryStringVar EntryBindCounted(CountedString<Capacity>& text) {
  return {[&text] { return CountedText(text); },
          [&text](std::string_view value) { SetCountedText(text, value); }};
}
// The caller's variable: none, a string, or a signed 32-bit integer.
using EntryVariable = std::variant<std::monostate, EntryStringVar, std::int32_t*>;

// store false loads the edit text from the variable, store true stores it into the variable.
using EntryConvert = std::function<void(EntryField& field, bool store)>;
// True when the edit text is acceptable; otherwise code and message say why.
using EntryValidate =
    std::function<bool(const EntryField& field, std::uint8_t& code, std::string& message)>;
using EntryHook = std::function<void(EntryScreen& screen)>;
using EntryErrorHook =
    std::function<void(EntryScreen& screen, std::uint8_t code, std::string_view message)>;

struct EntryField {
  std::uint16_t id = 0;
  std::string prompt;
  std::uint16_t promptRow = 0, promptCol = 0;
  Attr promptColour = 0, promptColourProtected = 0;
  std::string picture;  // its length is the length of the edit text
  std::uint16_t row = 0, col = 0;
  std::uint8_t width = 0;  // visible columns; a longer picture scrolls inside them
  std::uint8_t padChar = ' ';
  Attr editColour = 0;
  Attr fieldColour = 0;
  Attr fieldColourProtected = 0;
  Attr controlColour = 0;
  std::uint16_t options = 0;
  std::uint16_t options2 = 0;
  std::uint16_t help = 0;
  std::string text;  // the edit text; as long as the picture once loaded
  EntryValidate validate;
  std::uint8_t decimals = 0;
  std::int32_t minValue = 0, maxValue = 0;
  EntryConvert convert;
  EntryVariable variable;
  EntryField* prev = nullptr;
  EntryField* next = nullptr;
  std::int16_t nextLink = kEntryNoLink;  // where Tab and Enter go instead of the neighbour
  std::int16_t prevLink = kEntryNoLink;  // where Shift-Tab goes
};

// What moving past the last or before the first editable field does.
enum class EntryWrap : std::uint8_t {
  Stay = 0,     // nothing
  Round = 1,    // on to the other end
  EndEdit = 2,  // the edit ends with EntryCmd::PageDown or PageUp
};

struct EntryScreen {
  std::uint32_t marker = 0;
  EntryField* first = nullptr;
  EntryField* last = nullptr;
  EntryField* current = nullptr;
  std::uint16_t currentId = 0;
  EntryField* lookup = nullptr;      // the last field found by id
  std::uint16_t count = 0;           // also the id of the next field added
  EntryWrap wrap = EntryWrap::Stay;  // moving past either end of the fields
  bool beepOnBadKey = false;
  std::uint8_t leftDelim = 0, rightDelim = 0;
  Attr delimColour = 0, delimColourCurrent = 0;
  EntryHook preEditHook;
  EntryHook postEditHook;
  EntryErrorHook errorHook;
  EntryHook drawnHook;
  std::uint16_t clickedId = 0;
  bool readOnly = false;
  std::int16_t rowOffset = 0, colOffset = 0;
  Attr fillColour = 0;
  std::uint8_t left = 0, top = 0, right = 0, bottom = 0;
  bool framed = false;
  FrameChars frameChars{};
  Attr frameColour = 0;
  std::uint16_t firstRow = 0, lastRow = 0;
  std::uint8_t virtualState = 0;  // kEntryVirtualUnknown, 0 fits its area, 1 drawn off screen
  ScreenPage virtualScreen;
  // Owns the field records; the list itself runs through first/last and prev/next.
  std::vector<std::unique_ptr<EntryField>> fieldStore;
};

// --- Module state.

struct EntryDefaultSettings {
  std::uint16_t options = FoTrim | FoAutoAdvance | FoAutoRetreat | FoInsertPush;  // 0x0268
  std::uint16_t options2 = 0;
  Attr promptColour = 0x07, promptColourProtected = 0x07;
  Attr fieldColour = 0x07, fieldColourProtected = 0x07;
  Attr editColour = 0x07;
  Attr controlColour = 0x07;
  std::uint8_t padChar = ' ';
};

using EntryStopFn = std::function<void()>;

// Resets the defaults, the fatal stop, the picture state (EntryPicturesInit) and the editing
// state (EntryEditInit).
void EntryScreensInit();
// Read when a field is added, so a change affects only the fields added after it.
EntryDefaultSettings& EntryDefaults();
// What ends the program after a fatal error while a screen is built: leaves the full screen
// and exits with status 1. Tests put their own here; when it returns, the field is not added.
EntryStopFn& EntryFatalStop();
// For tests: the next `count` fields added find memory and every later one does not; a
// negative count lifts the limit, as EntryScreensInit does.
void EntryLimitAllocations(int count);

// The error sound: 700 Hz for 100 ms.
void EntryBeep();

// --- Building.

// Clears the record (freeing any fields) and makes it an empty screen over the whole screen.
void EntryInit(EntryScreen& screen);
// The colours pass through the colour mapping of the display.
void EntrySetPromptColour(Attr attr);
void EntrySetFieldColour(Attr attr);
void EntrySetEditColour(Attr attr);
void EntryOptionClearFirst(bool on);
void EntryOptionCursorAtEnd(bool on);
void EntrySetPreEditHook(EntryScreen& screen, EntryHook hook);
void EntrySetPostEditHook(EntryScreen& screen, EntryHook hook);

// Where a field's prompt and edit area lie, its picture and its help topic. width: how many of
// a string field's characters show at once (a long integer field shows its whole picture).
struct EntryFieldLayout {
  std::string_view prompt;
  std::uint16_t promptRow = 0;
  std::uint16_t promptCol = 0;
  std::string_view picture;
  std::uint16_t row = 0;
  std::uint16_t col = 0;
  std::uint8_t width = 0;
  std::uint16_t help = 0;
};

// Both return false only when a fatal error stopped the building and the stop came back.
// variable must hold at least as many characters as the picture.
bool EntryAddString(EntryScreen& screen, const EntryFieldLayout& layout, EntryValidate validate,
                    EntryStringVar variable);
// minValue == maxValue allows every 32-bit value.
bool EntryAddLong(EntryScreen& screen, const EntryFieldLayout& layout, std::int32_t minValue,
                  std::int32_t maxValue, std::int32_t& variable);

// The field with that id, or null when id is not below count. Forward searches start at the
// last field found.
EntryField* EntryFieldById(EntryScreen& screen, std::uint16_t id);

// Frees every field and the off-screen page, then EntryInit: the record is ready for reuse.
void EntryDispose(EntryScreen& screen);

}  // namespace kor
