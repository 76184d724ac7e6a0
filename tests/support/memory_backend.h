// A backend for unit tests: keeps the last presented frame, delivers scripted keys and
// records console output and tones.
#pragma once

#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "ui/screen/backend.h"

namespace kor::test {

class MemoryBackend : public ScreenBackend {
 public:
  explicit MemoryBackend(DisplayKind display = DisplayKind::Colour) : display_(display) {}

  void PushKeys(std::initializer_list<Key> keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
  }
  void PushMouse(std::initializer_list<MouseEvent> events) {
    keys_.insert(keys_.end(), events.begin(), events.end());
  }
  // What StartMouse answers: a terminal with a mouse or without.
  void HasMouse(bool has) { hasMouse_ = has; }
  bool MouseStarted() const { return mouseStarted_; }
  void PushText(std::string_view text);
  std::size_t PendingKeys() const { return keys_.size(); }
  // Reads made with no key scripted; each returned Esc so that a loop cannot hang.
  int StarvedReads() const { return starvedReads_; }

  const std::string& Console() const { return console_; }  // CP437 text as written
  const std::vector<Attr>& ConsoleAttrs() const { return consoleAttrs_; }
  const std::vector<int>& Tones() const { return tones_; }
  int Presents() const { return presents_; }
  const std::vector<Cell>& LastFrame() const { return lastFrame_; }
  CursorState LastCursor() const { return lastCursor_; }

  DisplayKind Display() const override { return display_; }
  void Present(const ScreenFrame& frame) override;
  bool WaitKey(int timeoutMs) override;
  BackendInput TakeInput() override;
  bool StartMouse() override { return mouseStarted_ = hasMouse_; }
  // Each call, with the count of inputs taken before it.
  struct NoticeCall {
    std::vector<Key> keys;
    std::string leave;
    int inputsTaken = 0;
    bool operator==(const NoticeCall&) const = default;
    friend void PrintTo(const NoticeCall& call, std::ostream* out) {
      *out << call.keys.size() << " keys, \"" << call.leave << "\" after " << call.inputsTaken
           << " inputs";
    }
  };
  void PassThroughNotice(std::span<const Key> keys, std::string_view leave) override {
    noticeCalls_.push_back({{keys.begin(), keys.end()}, std::string(leave), inputsTaken_});
  }
  const std::vector<NoticeCall>& NoticeCalls() const { return noticeCalls_; }
  void Tone(bool on, int hertz) override;
  void ConsoleOut(std::string_view text, Attr attr, Attr normal) override;
  bool EnterFullScreen() override { return fullScreen_ = true; }
  void LeaveFullScreen() override { fullScreen_ = false; }
  bool FullScreen() const override { return fullScreen_; }
  void LendToChild() override { ++lends_; }
  void TakeBackFromChild() override { ++takeBacks_; }
  // Records the line and takes one scripted key.
  void HoldForKey(std::string_view line) override;
  const std::vector<std::string>& HeldLines() const { return heldLines_; }
  int Lends() const { return lends_; }
  int TakeBacks() const { return takeBacks_; }
  void Repaint() override { ++repaints_; }
  int Repaints() const { return repaints_; }

 private:
  DisplayKind display_;
  std::deque<BackendInput> keys_;
  std::vector<NoticeCall> noticeCalls_;
  int inputsTaken_ = 0;
  bool hasMouse_ = true;
  bool mouseStarted_ = false;
  int starvedReads_ = 0;
  std::string console_;
  std::vector<Attr> consoleAttrs_;
  std::vector<int> tones_;
  int presents_ = 0;
  std::vector<Cell> lastFrame_;
  CursorState lastCursor_;
  bool fullScreen_ = false;
  int lends_ = 0;
  int takeBacks_ = 0;
  int repaints_ = 0;
  std::vector<std::string> heldLines_;
};

}  // namespace kor::test
