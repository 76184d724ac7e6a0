/*
 * Picks the next key of a long random run, with odds that depend on the screen the program shows.
 * For is the usual way in: it plays keys queued earlier for the same place, and otherwise asks
 * that place's method, which hands a weighted list to Choose. Choose turns codes that mean a kind
 * of key into a real key. The queue, the place it was made for and the random generator are kept
 * between calls, so the order of calls shapes the run.
 */
#include "tests/soak/soak_keys.h"

#include <string>

#include "ui/screen/screen.h"

namespace kor::soak {
namespace {

constexpr Key kAltQ = AltLetterKey('q');
constexpr Key kAltS = AltLetterKey('s');
constexpr Key kAltX = AltLetterKey('x');
// Keys that stand for something else, chosen by a generator rather than listed.
constexpr Key kAnyKey = 0xFFFF;
constexpr Key kLetter = 0xFFFE;
constexpr Key kPrintable = 0xFFFD;
constexpr Key kMove = 0xFFFC;
constexpr Key kDigit = 0xFFFB;
constexpr Key kPictureChar = 0xFFFA;

// TypeInField compares these with the cursor's row and treats any other row as a switch.
constexpr int kMinutesRow = 8;
constexpr int kPictureRow = 9;

}  // namespace

int KeyChooser::Between(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random_);
}

// Weights are relative and need no fixed sum. For weights 3, 2 and 1 the draw is from 1 to 6: a 4
// leaves 1 after the first entry and -1 after the second, so the second is chosen. Without the
// break, later entries would overwrite it, as pick stays below 1.
Key KeyChooser::Choose(std::initializer_list<Weighted> choices) {
  int total = 0;
  for (const Weighted& choice : choices) total += choice.weight;
  int pick = Between(1, total);
  Key key = kKeyEsc;
  for (const Weighted& choice : choices) {
    pick -= choice.weight;
    if (pick <= 0) {
      key = choice.key;
      break;
    }
  }
  switch (key) {
    case kAnyKey:
      return AnyKey();
    case kLetter:
      return Letter();
    case kPrintable:
      return Printable();
    case kMove:
      return Move();
    case kDigit:
      return static_cast<Key>('0' + Between(0, 9));
    case kPictureChar: {
      const std::string set = " :HMSehmst";
      // The bounds 0 and 9 match the ten characters of the set and must change with it.
      return static_cast<std::uint8_t>(set[static_cast<std::size_t>(Between(0, 9))]);
    }
    default:
      return key;
  }
}

// Any character or extended key; Ctrl-Break only where the break check is off.
Key KeyChooser::AnyKey() {
  for (;;) {
    const auto byte = static_cast<std::uint8_t>(Between(0, 255));
    const Key key = OneIn(2) ? Key{byte} : ExtendedKey(byte);
    if (key != kKeyBreak || !BreakCheck()) return key;
  }
}

Key KeyChooser::Letter() {
  const Key letter = static_cast<Key>('a' + Between(0, 25));
  return OneIn(3) ? static_cast<Key>(letter - 'a' + 'A') : letter;
}

Key KeyChooser::Printable() {
  return static_cast<Key>(Between(0x20, 0x7E));
}

Key KeyChooser::Move() {
  constexpr Key kMoves[] = {kKeyUp,   kKeyDown, kKeyLeft, kKeyRight,
                            kKeyHome, kKeyEnd,  kKeyPgUp, kKeyPgDn};
  return kMoves[Between(0, 7)];
}

Key KeyChooser::For(Place place) {
  // Queued keys finish a sequence begun on one screen, so they are dropped once another place is
  // asked for.
  if (place != plannedFor_) planned_.clear();
  if (!planned_.empty()) {
    const Key key = planned_.front();
    planned_.pop_front();
    return key;
  }
  plannedFor_ = place;
  switch (place) {
    case Place::Menu:
      return Menu();
    case Place::Setup:
      return Setup();
    case Place::Help:
      return Help(false);
    case Place::HelpIndex:
      return Help(true);
    case Place::NodePrompt:
      return NodePrompt();
    case Place::About:
    case Place::Error:
    case Place::Blank:
      return Choose({{3, kKeyEsc}, {2, kKeyEnter}, {1, kAltX}, {2, kLetter}, {2, kAnyKey}});
  }
  return kKeyEsc;
}

// Moving and opening mostly; choosing an entry, which may start a program, less often.
Key KeyChooser::Menu() {
  return Choose({{540, kMove},
                 {55, kKeyEnter},
                 {150, kLetter},
                 {60, kKeyEsc},
                 {8, kAltS},
                 {3, kAltQ},
                 {3, kAltX},
                 {20, kKeyF1},
                 {20, kKeyTab},
                 {100, kAnyKey}});
}

Key KeyChooser::Setup() {
  if (OneIn(3)) return SetupMove();
  return TypeInField(CursorRow());
}

Key KeyChooser::SetupMove() {
  const Key key = Choose({{120, kKeyTab},
                          {30, kKeyShiftTab},
                          {50, kKeyEnter},
                          {40, kKeyDown},
                          {30, kKeyUp},
                          {12, kKeyPgDn},
                          {12, kKeyPgUp},
                          {8, kKeyCtrlPgUp},
                          {8, kKeyCtrlPgDn},
                          {25, kKeyF1},
                          {10, kKeyF10},
                          {2, kKeyCtrlEnter},
                          {3, CtrlKey('K')},
                          {8, kKeyEsc},
                          {2, kKeyBreak},
                          {1, kMouseRight},
                          {15, kAnyKey}});
  // Half the time Ctrl-D is queued to complete the pair; otherwise Ctrl-K is followed by whatever
  // is chosen next.
  if (key == CtrlKey('K') && OneIn(2)) planned_.push_back(CtrlKey('D'));
  // While the break check is on, Ctrl-Break is replaced by Esc, which then carries the weight of
  // both.
  return key == kKeyBreak && BreakCheck() ? kKeyEsc : key;
}

// Digits, mostly small, for the minutes; the picture's own characters for the clock; any
// text for the switches.
Key KeyChooser::TypeInField(int row) {
  // The digits 1, 2 and 3 hold 350 of the total weight of 478.
  if (row == kMinutesRow) {
    return Choose({{200, '1'},
                   {100, '2'},
                   {50, '3'},
                   {8, '0'},
                   {40, kDigit},
                   {40, kKeyBackspace},
                   {15, '+'},
                   {15, '-'},
                   {10, kAnyKey}});
  }
  if (row == kPictureRow) {
    return Choose({{250, kPictureChar},
                   {20, 'x'},
                   {60, kKeyBackspace},
                   {15, CtrlKey('Y')},
                   {80, kMove},
                   {15, kKeyDel},
                   {10, kAnyKey}});
  }
  const Key key = Choose({{300, kPrintable},
                          {40, '-'},
                          {40, ' '},
                          {50, kKeyBackspace},
                          {20, kKeyDel},
                          {12, CtrlKey('Y')},
                          {10, CtrlKey('T')},
                          {8, CtrlKey('P')},
                          {10, kKeyIns},
                          {60, kMove},
                          {10, kKeyCtrlLeft},
                          {10, kKeyCtrlRight},
                          {5, kKeyCtrlHome},
                          {5, kKeyCtrlEnd},
                          {15, kAnyKey}});
  // The queued character makes sure that something printable follows Ctrl-P, as long as the place
  // stays the same.
  if (key == CtrlKey('P')) planned_.push_back(Printable());
  return key;
}

// One list serves both help screens; in the index F1 weighs less and letters weigh more.
Key KeyChooser::Help(bool index) {
  return Choose({{500, kMove},
                 {150, kKeyEnter},
                 {90, kKeyAltF1},
                 {index ? 30 : 80, kKeyF1},
                 {40, kKeyEsc},
                 {index ? 100 : 20, kLetter},
                 {40, CtrlKey('X')},
                 {20, CtrlKey('E')},
                 {20, CtrlKey('C')},
                 {20, CtrlKey('R')},
                 {60, kAnyKey}});
}

// A node number typed and confirmed, at times out of range; or an escape.
Key KeyChooser::NodePrompt() {
  // The first digit is returned and the rest queued: 257 gives '2' now, then '5', '7' and Enter.
  // For a single digit only Enter is queued. Nothing is lost by assign, since For calls this only
  // with an empty queue.
  if (OneIn(2)) {
    const std::string node = std::to_string(Between(1, 300));
    planned_.assign(node.begin() + 1, node.end());
    planned_.push_back(kKeyEnter);
    return static_cast<std::uint8_t>(node[0]);
  }
  const Key key = Choose({{100, kKeyBackspace},
                          {120, kKeyEnter},
                          {100, kKeyEsc},
                          {20, kKeyBreak},
                          {60, kMove},
                          {150, kDigit},
                          {60, kAnyKey}});
  return key == kKeyBreak && BreakCheck() ? kKeyEsc : key;
}

// Neither reads nor clears the queue, so keys planned for a place stay there until For is next
// called.
Key KeyChooser::ToLeave(Place place) {
  return place == Place::Blank ? static_cast<Key>('x') : kKeyEsc;
}

// The rare long pause is meant to outlast the saver delay: 5 minutes gives 301 to 340 seconds.
// With the saver off or set above 20 minutes it is 91 to 130 seconds, which keeps the simulated
// run from leaping ahead. Other gaps stay at 12 seconds or less.
std::int64_t KeyChooser::GapMs(std::int32_t saverMinutes) {
  if (OneIn(250)) {
    const bool blanks = saverMinutes > 0 && saverMinutes <= 20;
    return (blanks ? saverMinutes * 60'000LL : 90'000LL) + Between(1'000, 40'000);
  }
  if (OneIn(10)) return Between(500, 12'000);
  return Between(30, 400);
}

}  // namespace kor::soak
