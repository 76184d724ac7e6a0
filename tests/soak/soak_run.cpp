#include "tests/soak/soak_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/full_screen.h"
#include "app/launcher.h"
#include "app/main_menu.h"
#include "sys/program_runner.h"
#include "tests/support/screen_text.h"
#include "ui/components/components.h"
#include "ui/menu/menu.h"
#include "ui/screen/window.h"

namespace kor::soak {
namespace {

constexpr std::int64_t kLearningGapMs = 100;
// The watchdog. Between two keys the program may pass this much simulated time of its own
// (beeps, pauses) beyond the gap until the next key ...
constexpr std::int64_t kOwnTimeMs = 10 * 60'000;
// ... and once the keys that leave everything begin, it must end within this: a dozen of them
// do, even with gaps longer than the saver's delay between them.
constexpr std::int64_t kLeaveMs = 6 * 3'600'000;

// 64-bit FNV-1a over each cell's character and attribute. Two pictures may share a hash, so
// FreshMenuShows compares the pictures themselves as well.
std::uint64_t Hash(const Picture& picture) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const Cell& cell : picture) {
    for (const std::uint8_t byte : {cell.ch, cell.attr}) {
      hash = (hash ^ byte) * 1099511628211ULL;
    }
  }
  return hash;
}

std::string Joined(const Launch& launch) {
  std::string text;
  for (const std::string& argument : launch) text += "[" + argument + "]";
  return text;
}

// The second key of a two-key sequence counts as its letter's control code.
Key SecondKeyByte(Key key) {
  // 'd' (0x64) is raised to 'D' (0x44) and then becomes 0x04, the code of Ctrl-D. A character
  // outside 0x41 to 0x5F gives the key back unchanged.
  Key ch = KeyChar(key);
  if (ch >= 'a' && ch <= 'z') ch = static_cast<Key>(ch - 'a' + 'A');
  return ch >= 0x41 && ch <= 0x5F ? static_cast<Key>(ch - 0x40) : key;
}

char Lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Each bar entry's hot letter, and the number of entries its pull-down holds.
std::vector<std::pair<char, int>> PullDowns(const MenuTree& menu) {
  std::vector<std::pair<char, int>> pullDowns;
  for (const MenuEntry* bar = menu.root->first.get(); bar; bar = bar->next.get()) {
    int entries = 0;
    for (const MenuEntry* e = bar->child->first.get(); e; e = e->next.get()) ++entries;
    pullDowns.emplace_back(Lower(bar->label[bar->hotPos - 1u]), entries);
  }
  return pullDowns;
}

// Open each pull-down with its hot letter, walk down its entries, close it; leave at the bar.
std::vector<Key> FreshMenuScript(const MenuTree& menu) {
  std::vector<Key> keys;
  for (const auto& [letter, entries] : PullDowns(menu)) {
    keys.push_back(static_cast<std::uint8_t>(letter));
    // An opened pull-down already highlights its first entry, so three entries take two Downs.
    keys.insert(keys.end(), static_cast<std::size_t>(entries - 1), kKeyDown);
    keys.push_back(kKeyEsc);
  }
  keys.push_back(kKeyEsc);
  return keys;
}

}  // namespace

int Figures::LaunchCount() const {
  int count = 0;
  for (const auto& [program, starts] : launches) count += starts;
  return count;
}

int Figures::FailedStarts() const {
  const auto errors = visits.find(Place::Error);
  return errors == visits.end() ? 0 : errors->second;
}

std::vector<std::uint32_t> MenuItemKeys() {
  ResetComponents();
  std::unique_ptr<MenuTree> menu = BuildMainMenu();
  std::vector<std::uint32_t> keys;
  for (const MenuEntry* bar = menu->root->first.get(); bar; bar = bar->next.get()) {
    keys.push_back(bar->key);
    for (const MenuEntry* e = bar->child->first.get(); e; e = e->next.get()) keys.push_back(e->key);
  }
  MenuDispose(menu);
  return keys;
}

std::size_t FreshMenuPictureCount() {
  ResetComponents();
  std::unique_ptr<MenuTree> menu = BuildMainMenu();
  std::size_t count = 0;
  for (const auto& [letter, entries] : PullDowns(*menu))
    count += 1 + static_cast<std::size_t>(entries);
  MenuDispose(menu);
  return count;
}

SoakRun::SoakRun(SoakBackend& backend, SoakWorld& world, std::uint64_t seed)
    : backend_(backend), world_(world), chooser_(seed), menuItems_(MenuItemKeys()) {
  // Both hooks hold this object's address, so it must stay alive and in place for as long as the
  // backend may call them.
  backend_.SetKeySource([this] { return OnKeyDue(); });
  backend_.SetWaitHook([this] { waitedOn_ = PictureWithoutClock(); });
}

std::vector<Launch> SoakRun::AllowedLaunches() const {
  std::vector<Launch> allowed;
  for (const std::uint32_t key : menuItems_) {
    if (!RunsAProgram(key)) continue;
    const ProgramCall call = key == kItemShell ? ParseCommandLine("", true)
                                               : ParseCommandLine(UtilityCommandLine(key), false);
    Launch launch = {call.program};
    launch.insert(launch.end(), call.arguments.begin(), call.arguments.end());
    allowed.push_back(std::move(launch));
  }
  return allowed;
}

std::size_t SoakRun::LearnFreshMenu() {
  ResetComponents();
  std::unique_ptr<MenuTree> menu = BuildMainMenu();
  script_ = FreshMenuScript(*menu);
  MenuDispose(menu);
  // OnKeyDue takes keys from the back, so the script is reversed to be typed in order.
  std::reverse(script_.begin(), script_.end());
  learning_ = true;
  RunPhase();
  learning_ = false;
  // Keys left over mean the phase ended before the whole menu was walked, so the pictures learned
  // are not a full reference.
  if (!script_.empty() || ::testing::Test::HasFailure()) return 0;
  return freshMenu_.size();
}

// Leaving keys count too, and a phase is not cut off at the target, so the total may pass it.
void SoakRun::Run(std::int64_t keys) {
  target_ = keys;
  while (figures_.keys < target_ && !::testing::Test::HasFailure()) RunPhase();
}

// One run of the program from its start: components reset, settings loaded, the full screen.
void SoakRun::RunPhase() {
  ResetComponents();
  LoadSettings();
  test::FillPattern();
  const std::vector<Cell> console = test::Snapshot();
  last_ = lastSeen_ = Place::Menu;
  setupOpen_ = false;
  leavingSince_.reset();
  try {
    ASSERT_TRUE(RunFullScreen());
  } catch (const SimulatedTimeUp& up) {
    FAIL() << WatchdogReport(up);
  }
  ++figures_.phases;
  CheckLaunches();
  EXPECT_TRUE(test::Snapshot() == console) << "the console is not given back";
  EXPECT_EQ(CurrentWindow(), nullptr) << "a window is left on the stack";
  EXPECT_FALSE(backend_.FullScreen());
  ToolsSettings inFile;
  ASSERT_EQ(ReadSettingsFile(kSettingsFileName, inFile), 0);
  EXPECT_TRUE(settings == inFile) << "the settings in use are neither the file's nor the defaults";
}

NextKey SoakRun::OnKeyDue() {
  const Place place = PlaceOnScreen();
  if (learning_) {
    if (place == Place::Menu && !FreshMenuShows(PictureWithoutClock())) {
      freshMenu_.emplace(Hash(PictureWithoutClock()), PictureWithoutClock());
    }
    if (script_.empty()) return Watched({kKeyEsc, kLearningGapMs}, true);
    const Key key = script_.back();
    script_.pop_back();
    return Watched({key, kLearningGapMs}, false);
  }
  Observe(place);
  if (::testing::Test::HasFailure()) target_ = 0;  // leave at once: one fault is enough
  const bool typing = figures_.keys < target_;
  const Key key = typing ? chooser_.For(place) : chooser_.ToLeave(place);
  if (place == Place::Setup) {
    setupKeys_[0] = setupKeys_[1];
    setupKeys_[1] = key;
  }
  ++figures_.keys;
  if (key == kKeyBreak) ++figures_.breaks;
  last_ = place;
  return Watched({key, chooser_.GapMs(settings.saverMinutes)}, !typing);
}

NextKey SoakRun::Watched(NextKey next, bool leaving) {
  if (!leaving) {
    backend_.SetDeadline(backend_.Now() + next.gapMs + kOwnTimeMs);
  } else if (!leavingSince_) {
    leavingSince_ = backend_.Now();
    backend_.SetDeadline(backend_.Now() + kLeaveMs);
  }
  return next;
}

std::string SoakRun::WatchdogReport(const SimulatedTimeUp& up) const {
  std::ostringstream report;
  report << "watchdog: ";
  if (leavingSince_) {
    report << "the keys that leave everything have not ended the program in "
           << (up.deadlineMs - *leavingSince_) / 60'000 << " simulated minutes";
  } else {
    report << "the program passed more than " << kOwnTimeMs / 60'000
           << " simulated minutes of its own between two keys";
  }
  report << "; it shows " << PlaceName(PlaceOnScreen()) << ":\n" << test::RectText({});
  return report.str();
}

// The blank screen hides the place beneath it, which the wake must give back as it was.
void SoakRun::Observe(Place place) {
  CheckLaunches();
  if (place == Place::Blank) {
    if (last_ != Place::Blank) {
      ++figures_.visits[Place::Blank];
      // Taken at the first key of a blanking only, because a later wait may begin on the dark
      // screen and overwrite waitedOn_.
      beforeBlank_ = waitedOn_;
    }
    EXPECT_EQ(WanderingTextProblem(), "") << test::RectText({});
    // lastSeen_ stays as it was, so Setup, Blank, Setup is one arrival at Setup and one visit.
    return;
  }
  if (last_ == Place::Blank) {
    ++figures_.wakes;
    EXPECT_TRUE(PictureWithoutClock() == beforeBlank_)
        << "the key that woke the screen did more than wake it; now:\n"
        << test::RectText({});
  }
  if (place != lastSeen_) Arrive(place);
  lastSeen_ = place;
  if (place == Place::Menu) CheckMenuPicture();
}

// Help opened from the setup screen belongs to the same visit, so coming back from it takes no new
// reference settings; arriving anywhere else ends the visit.
void SoakRun::Arrive(Place place) {
  ++figures_.visits[place];
  if (place == Place::Setup && !setupOpen_) OpenSetupVisit();
  if (!InSetupVisit(place) && setupOpen_) CloseSetupVisit();
}

bool SoakRun::InSetupVisit(Place place) {
  return place == Place::Setup || place == Place::Help || place == Place::HelpIndex;
}

void SoakRun::OpenSetupVisit() {
  setupOpen_ = true;
  // Copied before the first key is typed there, so these are the values a discard must bring back.
  settingsAtOpen_ = settings;
  fileAtOpen_ = world_.SettingsBytes();
  // A Ctrl-K from an earlier visit must not pair with a D in this one.
  setupKeys_[0] = setupKeys_[1] = 0;
}

// F10, Ctrl-Enter and Ctrl-K Ctrl-D (or Ctrl-K D, Ctrl-K d) save; Esc, Ctrl-Break and the right
// button discard.
void SoakRun::CloseSetupVisit() {
  setupOpen_ = false;
  // The close is noticed when the next place is observed, so the newest setup key is the one that
  // closed the screen.
  const Key last = setupKeys_[1];
  const std::optional<std::string> file = world_.SettingsBytes();
  if (last == kKeyF10 || last == kKeyCtrlEnter ||
      (setupKeys_[0] == CtrlKey('K') && SecondKeyByte(last) == CtrlKey('D'))) {
    ++figures_.saves;
    const SettingsRecord record = EncodeSettings(settings);
    EXPECT_TRUE(file == std::string(record.begin(), record.end()))
        << "the save wrote another record";
  } else if (last == kKeyEsc || last == kKeyBreak || last == kMouseRight) {
    ++figures_.discards;
    EXPECT_TRUE(settings == settingsAtOpen_) << "Esc kept a change";
    // Two absent files compare equal, so a discard before the first save passes.
    EXPECT_TRUE(file == fileAtOpen_) << "Esc wrote the file";
  } else {
    ADD_FAILURE() << "the setup screen closed on key " << std::hex << last;
  }
}

void SoakRun::CheckLaunches() {
  for (const Launch& launch : world_.NewLaunches()) {
    const std::vector<Launch> allowed = AllowedLaunches();
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), launch), allowed.end())
        << "a command line the menu cannot give: " << Joined(launch);
    const std::string program = launch.empty() ? "" : launch[0];
    ++figures_.launches[program == world_.ShellPath() ? "shell" : program];
  }
}

bool SoakRun::FreshMenuShows(const Picture& picture) const {
  const auto [first, last] = freshMenu_.equal_range(Hash(picture));
  return std::any_of(first, last, [&](const auto& entry) { return entry.second == picture; });
}

// PlaceOnScreen answers Menu for a screen it does not recognise, so such a screen ends up here and
// fails the comparison.
void SoakRun::CheckMenuPicture() {
  ++figures_.menuPicturesChecked;
  EXPECT_TRUE(FreshMenuShows(PictureWithoutClock())) << "the menu shows what no fresh menu shows:\n"
                                                     << test::RectText({});
}

}  // namespace kor::soak
