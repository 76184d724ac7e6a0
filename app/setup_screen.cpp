#include "app/setup_screen.h"

#include <memory>
#include <string>

#include "app/settings.h"
#include "ui/entry/entry_edit.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/picture.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

struct SetupModule {
  std::unique_ptr<FramedWindow> setupWindow;
  EntryScreen setupScreen;
  ToolsSettings settingsBackup;
} state;

constexpr std::uint16_t kTimePictureField = 1;

struct SwitchField {
  const char* prompt;
  const char* promptLine;
};

constexpr const char* kSaverPromptLine = "Enter screen save time in minutes [0 to disable]    ";
constexpr const char* kTimePromptLine = "Enter time picture [eg Hh:mm:sste for 10:32:23pm]   ";

// The seven switch lines: rows 12 to 18, help topics 3 to 9.
constexpr SwitchField kSwitchFields[kUtilitySwitchCount] = {
    {"KorMail  -scan : ", "Additional command line switches for KorMail scanner"},
    {"KorMail  -toss : ", "Additional command line switches for KorMail tosser "},
    {"KorNet -export : ", "Additional command line switches for KorNet export  "},
    {"KorNet -import : ", "Additional command line switches for KorNet import  "},
    {"KorFile        : ", "Command line switches for KorFile file base utility "},
    {"BasePak        : ", "Command line switches for the message base compactor"},
    {"RostPack       : ", "Command line switches for the user base compactor   "},
};

// The help line of the field about to be edited, on row 25.
void SetupFieldPrompt(EntryScreen& screen) {
  const char* line = nullptr;
  if (screen.currentId == 0) line = kSaverPromptLine;
  if (screen.currentId == kTimePictureField) line = kTimePromptLine;
  if (screen.currentId >= 2 && screen.currentId < 2 + kUtilitySwitchCount) {
    line = kSwitchFields[screen.currentId - 2].promptLine;
  }
  if (line != nullptr) ScreenWrite(1, 25, line, MapAttr(0x0F));
}

// A new time picture may be shorter than the old: the clock is wiped so that it is drawn
// afresh at the next wait.
void SetupFieldLeft(EntryScreen& screen) {
  if (screen.currentId == kTimePictureField) ScreenWriteRepeat(70, 2, ' ', 11, MapAttr(0x00));
}

void AddFields(EntryScreen& screen) {
  EntryOptionClearFirst(true);
  EntryAddLong(screen, "Screen saver   : ", 8, 12, "999", 8, 29, 1, 0, 999, settings.saverMinutes);
  EntryOptionClearFirst(false);
  EntryOptionCursorAtEnd(true);
  EntryAddString(screen, "Time picture   : ", 9, 12, std::string(11, '1'), 9, 29, 40, 2, {},
                 EntryBindCounted(settings.timePicture));
  for (std::uint16_t i = 0; i < kUtilitySwitchCount; ++i) {
    const std::uint16_t row = static_cast<std::uint16_t>(12 + i);
    EntryAddString(screen, kSwitchFields[i].prompt, row, 12, std::string(50, 'X'), row, 29, 40,
                   static_cast<std::uint16_t>(3 + i), {},
                   EntryBindCounted(settings.utilitySwitches[i]));
  }
}

// PgUp and PgDn start the edit again at the first field; an edit that cannot run at all
// ends the visit like Esc rather than looping.
std::uint8_t EditUntilDoneOrQuit(EntryScreen& screen) {
  for (;;) {
    const std::uint8_t command = EntryEdit(screen, 0, false);
    if (command == EntryCmdDone || command == EntryCmdQuit) return command;
    if (command == EntryCmdNone) return EntryCmdQuit;
  }
}

}  // namespace

void EditSetup() {
  WindowDefaults().shadow = true;
  WindowMake(state.setupWindow, 10, 7, 70, 20, true, true, false, 0x70, 0x7F, 0x70,
             " KorTools Setup ");
  EntryInit(state.setupScreen);
  EntryUserSets()[0] = EntryMakeSet(" :HMSehmst");
  EntrySetPreEditHook(state.setupScreen, SetupFieldPrompt);
  EntrySetPostEditHook(state.setupScreen, SetupFieldLeft);
  EntrySetPromptColour(0x70);
  EntrySetFieldColour(0x7E);
  EntrySetEditColour(0x1F);
  AddFields(state.setupScreen);
  WindowShow(state.setupWindow.get());
  ScreenWrite(12, 11, "Command line switches", MapAttr(0x7F));
  WriteCentred(13, " Esc:Exit  F1:Help  F10:Save and Exit ", MapAttr(0x70));
  state.settingsBackup = settings;
  if (EditUntilDoneOrQuit(state.setupScreen) == EntryCmdDone) {
    SaveSettings();
  } else {
    settings = state.settingsBackup;
  }
  EntryDispose(state.setupScreen);
  WindowRemove(state.setupWindow);
}

}  // namespace kor
