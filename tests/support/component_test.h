// Unit tests start as the program does: the screen on a backend, every component reset.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/memory_backend.h"
#include "ui/screen/backend.h"

namespace kor::test {

// The screen on backend and every component at its start values.
void StartComponents(ScreenBackend& backend);

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override { StartComponents(backend); }

  MemoryBackend backend;
};

}  // namespace kor::test
