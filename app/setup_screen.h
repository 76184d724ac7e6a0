// The setup screen: the settings in a form over the main menu. F10 saves them to
// kortools.cfg, Esc throws every change of the visit away.
#pragma once

namespace kor {

void EditSetup();

}  // namespace kor
