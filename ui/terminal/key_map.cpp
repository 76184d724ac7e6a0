#include "ui/terminal/key_map.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include <curses.h>
#include <term.h>

namespace kor {
namespace {

// Keys as terminfo names them. With the keypad in transmit mode (smkx, sent on entering the
// full screen) the terminal sends exactly these.
struct NamedKey {
  const char* capability;
  Key key;
};

constexpr NamedKey kNamedKeys[] = {
    {"kcuu1", kKeyUp},       {"kcud1", kKeyDown},     {"kcub1", kKeyLeft},
    {"kcuf1", kKeyRight},    {"khome", kKeyHome},     {"kend", kKeyEnd},
    {"kpp", kKeyPgUp},       {"knp", kKeyPgDn},       {"kich1", kKeyIns},
    {"kdch1", kKeyDel},      {"kcbt", kKeyShiftTab},  {"kent", kKeyEnter},
    {"kf1", FunctionKey(1)}, {"kf2", FunctionKey(2)}, {"kf3", FunctionKey(3)},
    {"kf4", FunctionKey(4)}, {"kf5", FunctionKey(5)}, {"kf6", FunctionKey(6)},
    {"kf7", FunctionKey(7)}, {"kf8", FunctionKey(8)}, {"kf9", FunctionKey(9)},
    {"kf10", kKeyF10},       {"kLFT5", kKeyCtrlLeft}, {"kRIT5", kKeyCtrlRight},
    {"kHOM5", kKeyCtrlHome}, {"kEND5", kKeyCtrlEnd},  {"kPRV5", kKeyCtrlPgUp},
    {"kNXT5", kKeyCtrlPgDn},
};

struct FixedKey {
  std::string_view bytes;
  Key key;
};

// Forms that xterm, rxvt, tmux, screen and the Linux console send, so the keys work alike
// when an entry leaves one out or the terminal is not quite what TERM says.
constexpr FixedKey kBuiltInKeys[] = {
    {"\x1b[A", kKeyUp},           {"\x1bOA", kKeyUp},           {"\x1b[B", kKeyDown},
    {"\x1bOB", kKeyDown},         {"\x1b[D", kKeyLeft},         {"\x1bOD", kKeyLeft},
    {"\x1b[C", kKeyRight},        {"\x1bOC", kKeyRight},        {"\x1b[H", kKeyHome},
    {"\x1bOH", kKeyHome},         {"\x1b[1~", kKeyHome},        {"\x1b[7~", kKeyHome},
    {"\x1b[F", kKeyEnd},          {"\x1bOF", kKeyEnd},          {"\x1b[4~", kKeyEnd},
    {"\x1b[8~", kKeyEnd},         {"\x1b[5~", kKeyPgUp},        {"\x1b[6~", kKeyPgDn},
    {"\x1b[2~", kKeyIns},         {"\x1b[3~", kKeyDel},         {"\x1b[Z", kKeyShiftTab},
    {"\x1bOM", kKeyEnter},        {"\x1bOP", FunctionKey(1)},   {"\x1bOQ", FunctionKey(2)},
    {"\x1bOR", FunctionKey(3)},   {"\x1bOS", FunctionKey(4)},   {"\x1b[11~", FunctionKey(1)},
    {"\x1b[12~", FunctionKey(2)}, {"\x1b[13~", FunctionKey(3)}, {"\x1b[14~", FunctionKey(4)},
    {"\x1b[[A", FunctionKey(1)},  {"\x1b[[B", FunctionKey(2)},  {"\x1b[[C", FunctionKey(3)},
    {"\x1b[[D", FunctionKey(4)},  {"\x1b[[E", FunctionKey(5)},  {"\x1b[15~", FunctionKey(5)},
    {"\x1b[17~", FunctionKey(6)}, {"\x1b[18~", FunctionKey(7)}, {"\x1b[19~", FunctionKey(8)},
    {"\x1b[20~", FunctionKey(9)}, {"\x1b[21~", kKeyF10},        {"\x1b[1;3P", kKeyAltF1},
    {"\x1b[1;5D", kKeyCtrlLeft},  {"\x1b[1;5C", kKeyCtrlRight}, {"\x1b[1;5H", kKeyCtrlHome},
    {"\x1b[1;5F", kKeyCtrlEnd},   {"\x1b[5;5~", kKeyCtrlPgUp},  {"\x1b[6;5~", kKeyCtrlPgDn},
    {"\x1bOd", kKeyCtrlLeft},     {"\x1bOc", kKeyCtrlRight},    {"\x1b[7^", kKeyCtrlHome},
    {"\x1b[8^", kKeyCtrlEnd},     {"\x1b[5^", kKeyCtrlPgUp},    {"\x1b[6^", kKeyCtrlPgDn},
};

// A terminal has no Ctrl-Break; Ctrl-\ stands in for it. The full screen turns the signal
// characters off, so it arrives as the byte 1Ch instead of raising SIGQUIT.
constexpr char kBreakByte = 0x1C;

void Add(std::vector<KeySequence>& map, std::string bytes, Key key) {
  const bool known = std::any_of(map.begin(), map.end(),
                                 [&bytes](const KeySequence& s) { return s.bytes == bytes; });
  if (!known) map.push_back({std::move(bytes), key});
}

// Only escape sequences: an entry that names a plain control byte for a key (some old ones
// give ^J for Down or ^H for Left) would take Ctrl-Enter or Ctrl-Backspace away.
bool IsEscapeSequence(const std::string& bytes) {
  return bytes.size() >= 2 && bytes[0] == 0x1B;
}

}  // namespace

std::vector<KeySequence> BuildKeyMap(const CapabilityLookup& lookup) {
  std::vector<KeySequence> map;
  // Backspace is the byte terminfo's kbs names (mostly ^?), Ctrl-Backspace the other one.
  const bool backspaceIsCtrlH = lookup("kbs") == "\x08";
  Add(map, backspaceIsCtrlH ? "\x08" : "\x7f", kKeyBackspace);
  Add(map, backspaceIsCtrlH ? "\x7f" : "\x08", kKeyCtrlBackspace);
  Add(map, std::string(1, kBreakByte), kKeyBreak);
  for (const NamedKey& named : kNamedKeys) {
    std::string bytes = lookup(named.capability);
    if (IsEscapeSequence(bytes)) Add(map, std::move(bytes), named.key);
  }
  for (const FixedKey& fixed : kBuiltInKeys) Add(map, std::string(fixed.bytes), fixed.key);
  // The numeric keypad in application mode: ESC O j to ESC O y are * + , - . / 0 to 9.
  for (char final = 'j'; final <= 'y'; ++final) {
    Add(map, std::string("\x1bO") + final, static_cast<Key>(final - 0x40));
  }
  return map;
}

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives (char*)-1 for a name that is not a string capability.
  if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
  return value;
}

std::optional<std::vector<KeySequence>> KeyMapForTerminal(const std::string& terminalName) {
  TERMINAL* const previous = cur_term;
  int status = 0;
  use_extended_names(TRUE);
  if (setupterm(terminalName.c_str(), STDOUT_FILENO, &status) != OK) return std::nullopt;
  std::vector<KeySequence> map = BuildKeyMap(TerminfoString);
  del_curterm(set_curterm(previous));
  return map;
}

}  // namespace kor
