/*
 * Queues scripted characters and gives the keys back first in, first out.
 */
#include "tests/support/key_script.h"

#include <gtest/gtest.h>

namespace kor::test {

void KeyScript::PushText(std::string_view text) {
  // The cast through an unsigned byte stops characters above 0x7F from being sign-extended.
  for (char c : text) keys_.push_back(static_cast<std::uint8_t>(c));
}

Key KeyScript::Next() {
  if (keys_.empty()) {
    ADD_FAILURE() << "more keys were read than were scripted";
    return kKeyEsc;
  }
  const Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace kor::test
