/*
 * Puts the screen on the backend, then resets the components, in that order.
 */
#include "tests/support/component_test.h"

#include "ui/components/components.h"
#include "ui/screen/screen.h"

namespace kor::test {

void StartComponents(ScreenBackend& backend) {
  ScreenInit(&backend);
  ResetComponents();
}

}  // namespace kor::test
