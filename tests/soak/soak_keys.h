// The soak run's keys: random, but biased by what the program shows, so that every part of
// it is reached and used as an operator would use it, with a good share of keys that make no
// sense there. Ctrl-Break is never typed where it would end the program.
#pragma once

#include <cstdint>
#include <deque>
#include <random>

#include "tests/soak/soak_screen.h"
#include "ui/screen/keys.h"

namespace kor::soak {

class KeyChooser {
 public:
  explicit KeyChooser(std::uint64_t seed) : random_(seed) {}

  Key For(Place place);
  // Keys that leave wherever the program is, and then the program.
  Key ToLeave(Place place);
  // The time until the key after this one; now and then longer than the saver's delay.
  std::int64_t GapMs(std::int32_t saverMinutes);

 private:
  struct Weighted {
    int weight;
    Key key;
  };
  Key Choose(std::initializer_list<Weighted> choices);
  int Between(int low, int high);
  bool OneIn(int n) { return Between(1, n) == 1; }

  Key Menu();
  Key Setup();
  Key SetupMove();
  Key TypeInField(int row);
  Key Help(bool index);
  Key NodePrompt();
  Key AnyKey();
  Key Letter();
  Key Printable();
  Key Move();

  std::mt19937_64 random_;
  std::deque<Key> planned_;  // keys that follow the one chosen, while the place stays
  Place plannedFor_ = Place::Menu;
};

}  // namespace kor::soak
