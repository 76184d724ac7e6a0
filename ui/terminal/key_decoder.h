// Turns the bytes a terminal sends into the program's 16-bit keys, and into mouse reports
// while they are asked for. The caller says when bytes arrive and what time it is, so an Esc
// alone is told from the start of a sequence without a clock or a terminal of the decoder's
// own.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/screen/keys.h"
#include "ui/terminal/key_map.h"
#include "ui/terminal/mouse_report.h"
#include "ui/terminal/single_byte_characters.h"

namespace kor {


using DecodedInput = std::variant<Key, MouseReport>;

class KeyDecoder {
 public:
  // How long an unfinished sequence waits for its next byte before it is settled, unless
  // the caller gives another wait.
  static constexpr int kSequenceWaitMs = 50;

  // utf8: typed characters arrive as UTF-8; otherwise bytes from 80h up are singleBytes'.
  KeyDecoder(std::vector<KeySequence> sequences, bool utf8, int waitMs = kSequenceWaitMs,
             const SingleByteCharacters& singleBytes = Latin1Characters());

  // Bytes as read from the terminal; nowMs is when they were read.
  void Feed(std::string_view bytes, std::int64_t nowMs);
  // Settles bytes that waited their time: a lone ESC becomes Esc, an unfinished sequence
  // is dropped. Only for when no byte waits on the terminal: a burst cut by a read must be
  // read on, not settled. The wait is the terminal's silence while the caller listened, so it
  // counts from listeningSinceMs when that is later than the last byte: time the caller spent
  // away (writing to a slow terminal) is no silence.
  void Expire(std::int64_t nowMs, std::int64_t listeningSinceMs = 0);
  // When Expire will settle the waiting bytes; nullopt when none wait.
  std::optional<std::int64_t> Deadline(std::int64_t listeningSinceMs = 0) const;

  // The terminal's answer to a cursor position request (ESC [ row ; col R), counted from 1;
  // it is no key. The last one until taken.
  struct CursorReport {
    int row = 0;
    int col = 0;
    bool operator==(const CursorReport&) const = default;
  };
  std::optional<CursorReport> TakeCursorReport();

  // Off at start: every mouse report is dropped whole. On: each gives a MouseReport.
  void DecodeMouse(bool on) { mouse_ = on; }

  bool HasInput() const { return !inputs_.empty(); }
  std::optional<DecodedInput> TakeInput();
  // Forgets waiting bytes and keys.
  void Clear();

 private:
  struct Match {
    std::size_t length = 0;  // of the longest sequence that the bytes start with; 0: none
    Key key = 0;
    bool longerPossible = false;  // the bytes are the start of a longer sequence
  };

  void Decode(bool expired);
  // Each returns the bytes it used from the front of pending_, 0 while it needs more.
  std::size_t DecodeOne(bool expired);
  std::size_t DecodeEscape(std::string_view bytes, bool expired);
  std::size_t DecodeControlSequence(std::string_view bytes, bool expired);
  std::size_t DecodeX10Mouse(std::string_view bytes, bool expired);
  std::size_t DecodeStringIntroducer(std::string_view bytes, bool expired);
  std::size_t SkipString(std::string_view bytes, bool expired);
  void NoteCursorReport(std::string_view sequence);
  void NoteMouseReport(std::string_view sequence);
  std::size_t DecodeUtf8(std::string_view bytes, bool expired);
  Match MatchSequence(std::string_view bytes) const;
  void PutCharacter(char32_t codePoint);

  std::vector<KeySequence> sequences_;
  bool utf8_;
  SingleByteCharacters singleBytes_;
  int waitMs_;
  std::string pending_;
  std::int64_t lastByteMs_ = 0;
  bool droppingOverlong_ = false;  // the rest of an overlong sequence is still arriving
  bool inString_ = false;          // inside a terminal's string (OSC, DCS, APC, PM, SOS)
  bool mouse_ = false;
  std::deque<DecodedInput> inputs_;
  std::optional<CursorReport> cursorReport_;
};

}  // namespace kor
