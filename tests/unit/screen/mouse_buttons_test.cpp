// The mouse-aware key reader: button events become the mouse's keys at once, or with the
// chord flag on once every button is up, as the largest set held; the wheel gives Up and Down.
#include "ui/screen/mouse_buttons.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/memory_backend.h"
#include "ui/screen/screen.h"

namespace kor {

void PrintTo(const MouseKey& k, std::ostream* os) {
  *os << std::hex << k.key << std::dec << " at " << k.col << "," << k.row;
}

namespace {

constexpr std::uint8_t kL = kMouseButtonLeft, kR = kMouseButtonRight, kM = kMouseButtonMiddle;

MouseEvent Down(std::uint8_t held, int col = 5, int row = 6) {
  return {held, true, 0, col, row};
}
MouseEvent Up(std::uint8_t held, int col = 5, int row = 6) {
  return {held, false, 0, col, row};
}
MouseEvent Wheel(int notch, int col = 5, int row = 6) {
  return {0, false, notch, col, row};
}

TEST(MouseButtonsKeyTest, EachSetHasItsScanCode) {
  const std::vector<std::pair<std::uint8_t, Key>> keys = {{kL, kMouseLeft},
                                                          {kR, kMouseRight},
                                                          {kL | kR, kMouseLeftRight},
                                                          {kM, kMouseMiddle},
                                                          {kL | kM, kMouseLeftMiddle},
                                                          {kR | kM, kMouseRightMiddle},
                                                          {kL | kR | kM, kMouseAllThree},
                                                          {0, Key{0}}};
  for (const auto& [buttons, key] : keys) EXPECT_EQ(MouseButtonsKey(buttons), key) << +buttons;
}

struct ChordCase {
  const char* name;
  bool chord;
  std::vector<MouseEvent> events;
  std::vector<MouseKey> keys;
};

void PrintTo(const ChordCase& c, std::ostream* os) {
  *os << c.name;
}

class MouseChordTest : public ::testing::TestWithParam<ChordCase> {};

TEST_P(MouseChordTest, GivesTheKeys) {
  const ChordCase& c = GetParam();
  MouseButtons buttons;
  std::vector<MouseKey> keys;
  for (const MouseEvent& event : c.events) {
    if (const auto key = buttons.Take(event, c.chord)) keys.push_back(*key);
  }
  EXPECT_EQ(keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(
    Events, MouseChordTest,
    ::testing::Values(
        ChordCase{"PressAtOnce", false, {Down(kL), Up(0)}, {{kMouseLeft, 5, 6}}},
        ChordCase{"EachPressAtOnce",
                  false,
                  {Down(kL), Down(kL | kR), Up(kR), Up(0)},
                  {{kMouseLeft, 5, 6}, {kMouseLeftRight, 5, 6}}},
        ChordCase{"ChordWaitsForTheRelease", true, {Down(kL), Up(0, 9, 9)}, {{kMouseLeft, 5, 6}}},
        ChordCase{"ChordGivesTheLargestSetHeld",
                  true,
                  {Down(kL), Down(kL | kR, 7, 7), Up(kR), Up(0)},
                  {{kMouseLeftRight, 5, 6}}},
        ChordCase{"ChordOfAllThree",
                  true,
                  {Down(kM), Down(kM | kL), Up(kL), Down(kL | kR), Down(kL | kR | kM), Up(0)},
                  {{kMouseAllThree, 5, 6}}},
        ChordCase{"APressOffTheScreenIsNothing",
                  true,
                  {Down(kL, 0, 0), Up(0, 0, 0), Down(kR, 0, 0), Up(0)},
                  {}},
        ChordCase{"APressOffTheScreenIsNothingAtOnceEither", false, {Down(kL, 0, 0)}, {}},
        ChordCase{"AChordStartedOnTheScreenEndsOffIt",
                  true,
                  {Down(kL), Up(0, 0, 0)},
                  {{kMouseLeft, 5, 6}}},
        ChordCase{"AReleaseWithoutAPressIsNothing", true, {Up(0), Up(0)}, {}},
        // The terminal was handed over with both buttons down: their chord is forgotten.
        ChordCase{"AFreshEventForgetsTheChordHeld",
                  true,
                  {Down(kL | kR, 9, 9), MouseEvent{kM, true, 0, 3, 4, true}, Up(0)},
                  {{kMouseMiddle, 3, 4}}},
        ChordCase{"WheelAtOnceEvenInAChord",
                  true,
                  {Down(kL), Wheel(1), Wheel(-1, 3, 4), Up(0), Wheel(1, 0, 0)},
                  {{kKeyDown, 5, 6}, {kKeyUp, 3, 4}, {kMouseLeft, 5, 6}}}),
    test::CaseName());

// Through the screen services: keys only with the mouse installed, the event's place noted.
class MouseReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ScreenInit(&backend); }
  test::MemoryBackend backend;
};

TEST_F(MouseReaderTest, WithoutTheMouseInstalledEventsAreNoKeys) {
  backend.PushMouse({Down(kL), Up(0)});
  backend.PushKeys({'a'});
  EXPECT_EQ(ReadKey(), Key{'a'});
  EXPECT_FALSE(Mouse().installed);
  EXPECT_FALSE(backend.MouseStarted());
}

TEST_F(MouseReaderTest, InstalledTheButtonsAreKeysAndTheirPlaceIsKept) {
  ASSERT_TRUE(MouseInstall());
  EXPECT_TRUE(Mouse().installed);
  backend.PushKeys({'a'});
  backend.PushMouse({Down(kR, 10, 11), Up(0, 12, 13)});
  Mouse().chord = true;
  EXPECT_EQ(ReadKey(), Key{'a'});
  EXPECT_EQ(ReadKey(), kMouseRight);
  EXPECT_EQ(Mouse().eventCol, 10);
  EXPECT_EQ(Mouse().eventRow, 11);
  backend.PushMouse({Down(kL, 1, 2)});
  Mouse().chord = false;
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), kMouseLeft);
  EXPECT_EQ(Mouse().eventCol, 1);
}

TEST_F(MouseReaderTest, AChordHeldWhileTheTerminalIsLentIsForgotten) {
  ASSERT_TRUE(MouseInstall());
  Mouse().chord = true;
  backend.PushMouse({Down(kL | kR, 10, 11)});
  EXPECT_FALSE(KeyPressed());
  ScreenLendTerminal([] {});
  backend.PushMouse({Down(kM, 3, 3), Up(0)});
  EXPECT_EQ(ReadKey(), kMouseMiddle);
  EXPECT_EQ(Mouse().eventCol, 3);
}

TEST_F(MouseReaderTest, ATerminalWithoutAMouseInstallsNone) {
  backend.HasMouse(false);
  EXPECT_FALSE(MouseInstall());
  EXPECT_FALSE(Mouse().installed);
  MouseShow();
  EXPECT_FALSE(Mouse().visible);
}

}  // namespace
}  // namespace kor
