// Scripted keys for the components' key-reader slots. A read past the end of the script fails
// the test and gives Esc, so that no loop under test can hang.
#pragma once

#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "ui/screen/keys.h"

namespace kor::test {

// A character as its plain key.
constexpr Key Letter(char c) {
  return static_cast<Key>(static_cast<std::uint8_t>(c));
}

class KeyScript {
 public:
  void Push(std::initializer_list<Key> keys) { keys_.insert(keys_.end(), keys); }
  void Push(const std::vector<Key>& keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  // Each character as its plain key.
  void PushText(std::string_view text);
  Key Next();
  std::size_t Left() const { return keys_.size(); }

 private:
  std::deque<Key> keys_;
};

}  // namespace kor::test
