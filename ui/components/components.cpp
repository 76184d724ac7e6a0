#include "ui/components/components.h"

#include "ui/entry/entry_screen.h"
#include "ui/entry/line_editor.h"
#include "ui/help/help_viewer.h"
#include "ui/help/pick_list.h"
#include "ui/host/console.h"
#include "ui/menu/menu.h"
#include "ui/screen/key_table.h"
#include "ui/screen/window.h"

namespace kor {

void ResetComponents() {
  KeyTablesInit();
  WindowsInit();
  PickInit();
  HelpViewerInit();
  LineInit();
  MenuInit();
  EntryScreensInit();
  ConsoleInit();
}

}  // namespace kor
