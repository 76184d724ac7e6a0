// The soak run: the whole program, full-screen phase after full-screen phase, on seeded random
// keys in simulated time, with its behaviour checked at every key and its reach counted.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/settings.h"
#include "tests/soak/soak_backend.h"
#include "tests/soak/soak_keys.h"
#include "tests/soak/soak_screen.h"
#include "tests/soak/soak_world.h"

namespace kor::soak {

// What the run reached.
struct Figures {
  std::int64_t keys = 0;
  int breaks = 0;  // Ctrl-Break typed where it is a key
  int phases = 0;
  std::map<std::string, int> launches;  // by program, the shell's stand-in as "shell"
  std::map<Place, int> visits;          // arrivals in each place
  int saves = 0;
  int discards = 0;
  int wakes = 0;
  std::int64_t menuPicturesChecked = 0;
  int LaunchCount() const;
  int FailedStarts() const;  // the error windows shown
};

// The item keys of the main menu, bar entries included, as the program builds it.
std::vector<std::uint32_t> MenuItemKeys();
// A fresh menu shows its bar alone with each entry highlighted, and each pull-down with each of
// its entries highlighted.
std::size_t FreshMenuPictureCount();

class SoakRun {
 public:
  SoakRun(SoakBackend& backend, SoakWorld& world, std::uint64_t seed);

  // Keys from the menu's own tables through every pull-down and its entries, to learn each
  // picture a freshly built menu can show; their number, or 0 when the phase failed.
  std::size_t LearnFreshMenu();
  // Full-screen phases until `keys` keys have been typed; each ends by the keys themselves
  // (Esc at the bar, Alt-Q, Alt-X, Exit), the last by keys that leave everything.
  void Run(std::int64_t keys);

  const Figures& Result() const { return figures_; }
  // Every command line the menu can give now: each utility's and the shell's, as argv.
  std::vector<Launch> AllowedLaunches() const;

 private:
  NextKey OnKeyDue();
  NextKey Watched(NextKey next, bool leaving);
  std::string WatchdogReport(const SimulatedTimeUp& up) const;
  void Observe(Place place);
  void Arrive(Place place);
  void CheckLaunches();
  void CheckMenuPicture();
  bool FreshMenuShows(const Picture& picture) const;
  void OpenSetupVisit();
  void CloseSetupVisit();
  void RunPhase();
  static bool InSetupVisit(Place place);

  SoakBackend& backend_;
  SoakWorld& world_;
  KeyChooser chooser_;
  Figures figures_;
  std::int64_t target_ = 0;
  std::vector<std::uint32_t> menuItems_;
  // The fresh menu's pictures by their hash.
  std::unordered_multimap<std::uint64_t, Picture> freshMenu_;
  std::vector<Key> script_;  // while learning: the keys still to type
  bool learning_ = false;
  std::optional<std::int64_t> leavingSince_;  // when this phase's keys that leave began
  Place last_ = Place::Menu;                  // where the last key was typed
  Place lastSeen_ = Place::Menu;              // the same, the blank screen aside
  Picture waitedOn_;                          // the screen the program last began to wait on
  Picture beforeBlank_;                       // the screen the saver blanked
  // The setup screen's visit: the settings and file as it opened, its last two keys.
  bool setupOpen_ = false;
  ToolsSettings settingsAtOpen_;
  std::optional<std::string> fileAtOpen_;
  Key setupKeys_[2] = {0, 0};
};

}  // namespace kor::soak
