#include "ui/entry/entry_screen.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "sys/allocation.h"
#include "ui/entry/entry_edit.h"
#include "ui/entry/picture.h"

namespace kor {
namespace {

constexpr std::uint16_t kMaxPosition = 255;
// Counted strings hold 255 characters; a picture keeps one fewer.
constexpr std::size_t kMaxPictureLength = 254;
// Any one of these in the caller's picture turns on FoRightJustify for the field.
constexpr std::string_view kRightJustifyChars = ".$,";

constexpr int kBeepHertz = 700;
constexpr int kBeepMs = 100;

void LeaveAndExit() {
  ScreenLeaveFullScreen();
  std::exit(1);
}

struct EntryModule {
  EntryDefaultSettings defaults;
  EntryStopFn fatalStop = LeaveAndExit;
  AllocationBudget allocations;
};

EntryModule entryModule;

void FatalError(EntryScreen& screen, std::uint8_t code, std::string_view message) {
  if (screen.errorHook && !message.empty()) {
    screen.errorHook(screen, code, message);
  } else {
    EntryBeep();
  }
  if (entryModule.fatalStop) entryModule.fatalStop();
}

// What makes a field a string or a long-integer field.
using FieldKind = std::function<void(EntryField&)>;

std::size_t PictureLength(const EntryFieldLayout& request) {
  const std::size_t given = request.picture.empty() ? request.width : request.picture.size();
  return std::min(given, kMaxPictureLength);
}

void CopyDefaults(EntryField& field) {
  const EntryDefaultSettings& defaults = entryModule.defaults;
  field.promptColour = defaults.promptColour;
  field.promptColourProtected = defaults.promptColourProtected;
  field.fieldColour = defaults.fieldColour;
  field.fieldColourProtected = defaults.fieldColourProtected;
  field.editColour = defaults.editColour;
  field.controlColour = defaults.controlColour;
  field.padChar = defaults.padChar;
  field.options = defaults.options;
  field.options2 = defaults.options2;
}

// The new record, owned by the screen but not yet in its list; null when memory ran out.
EntryField* StoreField(EntryScreen& screen, const EntryFieldLayout& request, std::size_t length,
                       std::uint8_t width, const FieldKind& kind) {
  if (!entryModule.allocations.Take()) return nullptr;
  const bool stored = TryAllocate([&] {
    auto field = std::make_unique<EntryField>();
    field->picture = request.picture.empty() ? std::string(length, 'X')
                                             : std::string(request.picture.substr(0, length));
    field->text.reserve(length);
    field->prompt = request.prompt;
    field->promptRow = request.promptRow;
    field->promptCol = request.promptCol;
    field->row = request.row;
    field->col = request.col;
    field->width = width;
    field->help = request.help;
    kind(*field);
    screen.fieldStore.push_back(std::move(field));
  });
  return stored ? screen.fieldStore.back().get() : nullptr;
}

void Append(EntryScreen& screen, EntryField& field) {
  // Ids run from 0 in list order without gaps; EntryFieldById depends on that rising order.
  field.id = screen.count++;
  field.prev = screen.last;
  if (screen.last != nullptr) {
    screen.last->next = &field;
  } else {
    screen.first = &field;
    screen.lookup = &field;
  }
  screen.last = &field;
}

bool AddField(EntryScreen& screen, const EntryFieldLayout& request, const FieldKind& kind) {
  if (screen.marker != kEntryMarker) {
    FatalError(screen, kEntryErrNotInitialised, "");
    return false;
  }
  if (screen.count >= kEntryMaxFields) {
    FatalError(screen, kEntryErrTooManyFields, kEntryMsgTooManyFields);
    return false;
  }
  const std::size_t length = PictureLength(request);
  const std::size_t width = request.width == 0 || request.width >= length ? length : request.width;
  if (width == 0 || request.row > kMaxPosition || request.promptRow > kMaxPosition ||
      request.col > kMaxPosition || request.promptCol > kMaxPosition) {
    FatalError(screen, kEntryErrRange, kEntryMsgRange);
    return false;
  }
  EntryField* field = StoreField(screen, request, length, static_cast<std::uint8_t>(width), kind);
  if (field == nullptr) {
    FatalError(screen, kEntryErrMemory, kEntryMsgMemory);
    return false;
  }
  CopyDefaults(*field);
  if (request.picture.find_first_of(kRightJustifyChars) != std::string_view::npos) {
    field->options |= FoRightJustify;
  }
  Append(screen, *field);
  return true;
}

void SetDefaultOption(std::uint16_t option, bool on) {
  std::uint16_t& options = entryModule.defaults.options;
  options = static_cast<std::uint16_t>(on ? options | option : options & ~option);
}

}  // namespace

void EntryScreensInit() {
  entryModule = EntryModule{};
  EntryPicturesInit();
  EntryEditInit();
}
EntryDefaultSettings& EntryDefaults() {
  return entryModule.defaults;
}
EntryStopFn& EntryFatalStop() {
  return entryModule.fatalStop;
}
void EntryLimitAllocations(int count) {
  entryModule.allocations.Limit(count);
}

void EntryBeep() {
  ToneOn(kBeepHertz);
  Delay(kBeepMs);
  ToneOff();
}

void EntryInit(EntryScreen& screen) {
  // Assigning a fresh record also drops hooks, delimiters, frame and wrap setting, so these have
  // to be set after this call.
  screen = EntryScreen{};
  screen.marker = kEntryMarker;
  screen.left = 1;
  screen.top = 1;
  screen.right = kScreenCols;
  screen.bottom = kScreenRows;
  // Makes the first EntryDrawScreen measure the form, once its fields are known.
  screen.virtualState = kEntryVirtualUnknown;
  screen.fillColour = TextAttr();
}

void EntrySetPromptColour(Attr attr) {
  entryModule.defaults.promptColour = entryModule.defaults.promptColourProtected = MapAttr(attr);
}
void EntrySetFieldColour(Attr attr) {
  entryModule.defaults.fieldColour = entryModule.defaults.fieldColourProtected = MapAttr(attr);
}
void EntrySetEditColour(Attr attr) {
  entryModule.defaults.editColour = MapAttr(attr);
}
void EntryOptionClearFirst(bool on) {
  SetDefaultOption(FoClearFirst, on);
}
void EntryOptionCursorAtEnd(bool on) {
  SetDefaultOption(FoCursorAtEnd, on);
}
void EntrySetPreEditHook(EntryScreen& screen, EntryHook hook) {
  screen.preEditHook = std::move(hook);
}
void EntrySetPostEditHook(EntryScreen& screen, EntryHook hook) {
  screen.postEditHook = std::move(hook);
}

bool EntryAddString(EntryScreen& screen, const EntryFieldLayout& layout, EntryValidate validate,
                    EntryStringVar variable) {
  return AddField(screen, layout, [&](EntryField& field) {
    field.convert = EntryStringConvert;
    field.validate = std::move(validate);
    field.variable = std::move(variable);
  });
}

bool EntryAddLong(EntryScreen& screen, const EntryFieldLayout& layout, std::int32_t minValue,
                  std::int32_t maxValue, std::int32_t& variable) {
  if (minValue == maxValue) {
    minValue = std::numeric_limits<std::int32_t>::min();
    maxValue = std::numeric_limits<std::int32_t>::max();
  }
  EntryFieldLayout whole = layout;
  whole.width = 0;
  return AddField(screen, whole, [&](EntryField& field) {
    field.convert = EntryLongConvert;
    field.validate = EntryLongValidate;
    field.minValue = minValue;
    field.maxValue = maxValue;
    field.variable = &variable;
  });
}

EntryField* EntryFieldById(EntryScreen& screen, std::uint16_t id) {
  if (id >= screen.count) return nullptr;
  // Since ids rise along the list, the search can start at the remembered field unless the wanted
  // id lies before it. From field 7, id 9 takes two steps, while id 3 starts again at the first
  // field.
  EntryField* field =
      screen.lookup != nullptr && screen.lookup->id <= id ? screen.lookup : screen.first;
  while (field != nullptr && field->id != id) field = field->next;
  if (field != nullptr) screen.lookup = field;
  return field;
}

void EntryDispose(EntryScreen& screen) {
  // From here until EntryInit clears them, the list pointers refer to freed records. The page is
  // disposed of before EntryInit overwrites its record.
  for (auto& field : screen.fieldStore) field.reset();
  PageDispose(screen.virtualScreen);
  EntryInit(screen);
}

}  // namespace kor
