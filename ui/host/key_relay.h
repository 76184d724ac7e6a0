// What the operator types, on its way to a hosted child: the real terminal's key sequences
// read whatever form it sends them in and given to the child's emulator, which encodes them
// as the child's modes ask (cursor keys, keypad, bracketed paste), and so are its mouse
// reports where the child has asked for them. Everything else, control characters included,
// passes unchanged. Pure: bytes and their arrival time in.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/host/child_emulator.h"

namespace kor {

class KeyRelay {
 public:
  // How long the start of a sequence waits for the rest before it goes as typed.
  static constexpr int kSequenceWaitMs = 50;

  void Feed(std::string_view bytes, std::int64_t nowMs, ChildEmulator& child);
  // Sends what waited its time as it was typed (a lone Esc, a cut sequence).
  void Expire(std::int64_t nowMs, ChildEmulator& child);
  std::optional<std::int64_t> Deadline() const;

 private:
  void Relay(bool expired, ChildEmulator& child);
  bool RelayPaste(bool expired, ChildEmulator& child);
  // The length of the sequence at the front of pending_; 0 while it may go on.
  std::size_t SequenceLength(bool expired) const;
  void Sequence(std::string_view sequence, ChildEmulator& child);

  std::string pending_;
  std::int64_t lastByteMs_ = 0;
  bool pasting_ = false;
};

}  // namespace kor
