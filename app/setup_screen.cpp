#include "app/setup_screen.h"

#include <memory>
#include <string>

#include "app/screen_saver.h"
#include "app/settings.h"
#include "app/utilities.h"
#include "ui/entry/entry_edit.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/picture.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

using enum Colour;

constexpr Attr kFormAttr = MakeAttr(Black, LightGray);

struct SetupModule {
  std::unique_ptr<FramedWindow> setupWindow;
  EntryScreen setupScreen;
  ToolsSettings settingsBackup;
} setupScreenModule;

constexpr std::uint16_t kTimePictureField = 1;
constexpr std::uint16_t kFirstSwitchField = 2;
// Prompts from column 12, fields from column 29, the switch strings from row 12.
constexpr std::uint16_t kPromptCol = 12;
constexpr std::uint16_t kFieldCol = 29;
constexpr std::uint16_t kFirstSwitchRow = 12;

constexpr const char* kSaverPromptLine = "Enter screen save time in minutes [0 to disable]    ";
constexpr const char* kTimePromptLine = "Enter time picture [eg Hh:mm:sste for 10:32:23pm]   ";

// The help line of the field about to be edited, on row 25.
void SetupFieldPrompt(EntryScreen& screen) {
  const char* line = nullptr;
  if (screen.currentId == 0) line = kSaverPromptLine;
  if (screen.currentId == kTimePictureField) line = kTimePromptLine;
  if (screen.currentId >= kFirstSwitchField &&
      screen.currentId < kFirstSwitchField + kUtilitySwitchCount) {
    line = SwitchUtility(screen.currentId - kFirstSwitchField).field.promptLine;
  }
  if (line != nullptr) ScreenWrite(1, 25, line, MapAttr(MakeAttr(White, Black)));
}

// A new time picture may be shorter than the old: the clock is wiped so that it is drawn
// afresh at the next wait.
void SetupFieldLeft(EntryScreen& screen) {
  if (screen.currentId == kTimePictureField) {
    ScreenWriteRepeat(kClockCol, kClockRow, ' ', kClockWidth, MapAttr(MakeAttr(Black, Black)));
  }
}

void AddFields(EntryScreen& screen) {
  EntryOptionClearFirst(true);
  EntryAddLong(screen,
               {.prompt = "Screen saver   : ",
                .promptRow = 8,
                .promptCol = kPromptCol,
                .picture = "999",
                .row = 8,
                .col = kFieldCol,
                .help = 1},
               0, 999, settings.saverMinutes);
  EntryOptionClearFirst(false);
  EntryOptionCursorAtEnd(true);
  EntryAddString(screen,
                 {.prompt = "Time picture   : ",
                  .promptRow = 9,
                  .promptCol = kPromptCol,
                  .picture = std::string(kClockWidth, '1'),
                  .row = 9,
                  .col = kFieldCol,
                  .width = 40,
                  .help = 2},
                 EntryValidate{}, EntryBindCounted(settings.timePicture));
  for (std::size_t slot = 0; slot < kUtilitySwitchCount; ++slot) {
    const SwitchField& field = SwitchUtility(slot).field;
    const auto row = static_cast<std::uint16_t>(kFirstSwitchRow + slot);
    EntryAddString(screen,
                   {.prompt = field.prompt,
                    .promptRow = row,
                    .promptCol = kPromptCol,
                    .picture = std::string(kSwitchesCapacity, 'X'),
                    .row = row,
                    .col = kFieldCol,
                    .width = 40,
                    .help = field.helpTopic},
                   EntryValidate{}, EntryBindCounted(settings.utilitySwitches[slot]));
  }
}

// PgUp and PgDn start the edit again at the first field; an edit that cannot run at all
// ends the visit like Esc rather than looping.
EntryCmd EditUntilDoneOrQuit(EntryScreen& screen) {
  for (;;) {
    const EntryCmd command = EntryEdit(screen, 0, false);
    if (command == EntryCmd::Done || command == EntryCmd::Quit) return command;
    if (command == EntryCmd::None) return EntryCmd::Quit;
  }
}

}  // namespace

void EditSetup() {
  WindowDefaults().shadow = true;
  WindowMake(setupScreenModule.setupWindow, {.area = {10, 7, 70, 20},
                                             .framed = true,
                                             .clearOnShow = true,
                                             .keepContents = false,
                                             .windowAttr = kFormAttr,
                                             .frameAttr = MakeAttr(White, LightGray),
                                             .headerAttr = kFormAttr,
                                             .header = " KorTools Setup "});
  EntryInit(setupScreenModule.setupScreen);
  EntryUserSets()[0] = EntryMakeSet(" :HMSehmst");
  EntrySetPreEditHook(setupScreenModule.setupScreen, SetupFieldPrompt);
  EntrySetPostEditHook(setupScreenModule.setupScreen, SetupFieldLeft);
  EntrySetPromptColour(kFormAttr);
  EntrySetFieldColour(MakeAttr(Yellow, LightGray));
  EntrySetEditColour(MakeAttr(White, Blue));
  AddFields(setupScreenModule.setupScreen);
  WindowShow(setupScreenModule.setupWindow.get());
  ScreenWrite(kPromptCol, 11, "Command line switches", MapAttr(MakeAttr(White, LightGray)));
  WriteCentred(13, " Esc:Exit  F1:Help  F10:Save and Exit ", MapAttr(kFormAttr));
  setupScreenModule.settingsBackup = settings;
  if (EditUntilDoneOrQuit(setupScreenModule.setupScreen) == EntryCmd::Done) {
    SaveSettings();
  } else {
    settings = setupScreenModule.settingsBackup;
  }
  EntryDispose(setupScreenModule.setupScreen);
  WindowRemove(setupScreenModule.setupWindow);
}

}  // namespace kor
