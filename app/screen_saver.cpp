#include "app/screen_saver.h"

#include <algorithm>
#include <random>
#include <string>

#include "app/settings.h"
#include "app/time_picture.h"
#include "product/product.h"
#include "sys/clock.h"
#include "ui/screen/screen.h"
#include "ui/screen/window.h"

namespace kor {
namespace {

constexpr std::int64_t kMsPerMinute = 60'000;
constexpr std::int64_t kRedrawMs = 10'000;
constexpr int kMsPerSecond = 1000;
// Waking one clock tick after the second has turned makes sure the reading shows it.
constexpr int kWakeAfterSecondMs = 10;
constexpr int kTextLastCol = 65;
constexpr int kTextLastRow = 20;
constexpr Attr kNameAttr = MakeAttr(Colour::LightCyan, Colour::Black);
constexpr Attr kTimeAttr = MakeAttr(Colour::LightGreen, Colour::Black);
constexpr const char* kSaverTimePicture = "hh:mm:ss";

struct SaverModule {
  FramedWindow* window = nullptr;
  std::mt19937 random;
} saverModule;

// One wait for a key, begun afresh after a key that only woke the screen. Its moments are on
// the monotonic clock, so that midnight and steps of the wall clock neither blank the screen
// nor hold it back; the wall clock only gives the times shown.
struct Wait {
  std::int64_t start = 0;
  std::int64_t lastDraw = 0;
  bool drawn = false;  // the moving text is on the blank screen
  int col = 1, row = 1;
};

// 0 to last, with 0 counting as 1.
int RandomPlace(int last) {
  return std::max(1, std::uniform_int_distribution<int>(0, last)(saverModule.random));
}

void DrawMovingText(Wait& wait, std::int64_t now) {
  if (!wait.drawn || now - wait.lastDraw > kRedrawMs) {
    WindowToFront(saverModule.window);
    CursorSetShape(CursorShape::Hidden);
    TextWindowClear();
    wait.col = RandomPlace(kTextLastCol);
    wait.row = RandomPlace(kTextLastRow);
    ScreenWrite(wait.col, wait.row, kNameWithVersion, MapAttr(kNameAttr));
    ScreenWrite(wait.col, wait.row + 1, "Screen Saver", MapAttr(kNameAttr));
    wait.lastDraw = now;
    wait.drawn = true;
  }
  ScreenWrite(wait.col, wait.row + 2, "Time: ", MapAttr(kNameAttr));
  ScreenWrite(wait.col + 6, wait.row + 2, CurrentTimeText(kSaverTimePicture), MapAttr(kTimeAttr));
}

// One idle poll: the clock, or the saver once the delay is up. Showing the window saves the
// screen and blacks it; the text is drawn at once, so that the black screen never shows
// without it. Without a window the clock goes on.
void IdlePass(Wait& wait, std::int64_t delay) {
  const std::int64_t now = MonotonicMs();
  const bool due = delay > 0 && now - wait.start > delay;
  if (WindowIsShown(saverModule.window) || (due && WindowShow(saverModule.window))) {
    DrawMovingText(wait, now);
    return;
  }
  ScreenWrite(kClockCol, kClockRow, CurrentTimeText(CountedText(settings.timePicture)),
              MapAttr(kTimeAttr));
}

// Up to just past the next whole second, so that the clock shows every second; sooner when the
// moving text is due to move: on whole seconds alone, a move due just after the tenth would
// wait for the eleventh.
int TimeoutToNextPass(const Wait& wait) {
  const int nextSecond = kMsPerSecond - MillisecondsOfDay() % kMsPerSecond + kWakeAfterSecondMs;
  if (!wait.drawn) return nextSecond;
  const std::int64_t untilMove = wait.lastDraw + kRedrawMs + 1 - MonotonicMs();
  return static_cast<int>(std::clamp<std::int64_t>(untilMove, 0, nextSecond));
}

}  // namespace

void SaverInit() {
  saverModule = SaverModule{};
}

void SaverUseWindow(FramedWindow* window) {
  saverModule.window = window;
}

std::int32_t MillisecondsOfDay() {
  const ClockReading now = ClockNow();
  return now.hour * 3'600'000 + now.minute * 60'000 + now.second * 1000 + now.hundredths * 10;
}

Key SaverReadKey() {
  saverModule.random.seed(static_cast<std::uint32_t>(MillisecondsOfDay()));
  // The minutes come from the file unchecked: in 64 bits no count of them wraps.
  const std::int64_t delay = settings.saverMinutes * kMsPerMinute;
  for (;;) {
    Wait wait;
    wait.start = MonotonicMs();
    while (!KeyPressed()) {
      IdlePass(wait, delay);
      KeyWait(TimeoutToNextPass(wait));
    }
    if (!WindowIsShown(saverModule.window)) return ReadKey();
    WindowHideTop();
    ReadKey();  // it only woke the screen
  }
}

}  // namespace kor
