// The one table of key sequences: which bytes from the terminal give which program key. The
// sequences terminfo names for the terminal in use come first; built-in forms that common
// terminals send, whatever their entry says, fill the gaps.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/screen/keys.h"

namespace kor {

struct KeySequence {
  std::string bytes;
  Key key = 0;
  bool operator==(const KeySequence&) const = default;
};

// A string capability of a terminfo entry by name; empty when the entry has none.
using CapabilityLookup = std::function<std::string(const char* name)>;

// In the order they win: the single bytes, terminfo's sequences, then the built-in ones.
std::vector<KeySequence> BuildKeyMap(const CapabilityLookup& lookup);

// The key map of a terminfo entry; nullopt when terminfo does not know the name.
std::optional<std::vector<KeySequence>> KeyMapForTerminal(const std::string& terminalName);

// A string capability of the terminfo entry set up last; empty when it has none.
std::string TerminfoString(const char* name);

}  // namespace kor
