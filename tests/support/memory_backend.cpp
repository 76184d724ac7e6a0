#include "tests/support/memory_backend.h"

namespace kor::test {

void MemoryBackend::PushText(std::string_view text) {
  for (char c : text) keys_.push_back(Key{static_cast<std::uint8_t>(c)});
}

void MemoryBackend::Present(const ScreenFrame& frame) {
  ++presents_;
  lastFrame_.assign(frame.cells.begin(), frame.cells.end());
  lastCursor_ = frame.cursor;
}

bool MemoryBackend::WaitKey(int timeoutMs) {
  // An unscripted blocking wait would hang the test: report a key so TakeKey can count it.
  return !keys_.empty() || timeoutMs < 0;
}

BackendInput MemoryBackend::TakeInput() {
  ++inputsTaken_;
  if (keys_.empty()) {
    ++starvedReads_;
    return kKeyEsc;
  }
  BackendInput key = keys_.front();
  keys_.pop_front();
  return key;
}

void MemoryBackend::Tone(bool on, int hertz) {
  if (on) tones_.push_back(hertz);
}

void MemoryBackend::ConsoleOut(std::string_view text, Attr attr, Attr /*normal*/) {
  console_.append(text);
  consoleAttrs_.insert(consoleAttrs_.end(), text.size(), attr);
}

void MemoryBackend::HoldForKey(std::string_view line) {
  heldLines_.emplace_back(line);
  TakeInput();
}

}  // namespace kor::test
