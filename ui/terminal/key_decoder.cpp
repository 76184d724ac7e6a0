#include "ui/terminal/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

#include "ui/screen/cp437.h"
#include "ui/terminal/control_characters.h"

namespace kor {
namespace {

// An unfinished sequence this long is garbage, not a key still arriving.
constexpr std::size_t kMaxSequenceLength = 32;

bool IsControl(char c) {
  return InRange(c, 0x00, 0x1F) || c == 0x7F;
}

// The C1 controls that open a terminal's string: DCS, SOS, OSC, PM and APC.
bool OpensString(char32_t c) {
  return c == 0x90 || c == 0x98 || c == 0x9D || c == 0x9E || c == 0x9F;
}

// After ESC: the same strings in their 7-bit form.
bool OpensStringAfterEsc(char c) {
  return c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_';
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> sequences, bool utf8, int waitMs,
                       const SingleByteCharacters& singleBytes)
    : sequences_(std::move(sequences)), utf8_(utf8), singleBytes_(singleBytes), waitMs_(waitMs) {}

// Never settles what waits: bytes that come now continue it, however late they were read.
void KeyDecoder::Feed(std::string_view bytes, std::int64_t nowMs) {
  if (bytes.empty()) return;
  if (nowMs - lastByteMs_ >= waitMs_) {
    droppingOverlong_ = false;
    inString_ = false;
  }
  pending_.append(bytes);
  lastByteMs_ = nowMs;
  Decode(false);
}

void KeyDecoder::Expire(std::int64_t nowMs, std::int64_t listeningSinceMs) {
  if (const auto deadline = Deadline(listeningSinceMs); deadline && nowMs >= *deadline) {
    Decode(true);
  }
}

std::optional<std::int64_t> KeyDecoder::Deadline(std::int64_t listeningSinceMs) const {
  if (pending_.empty()) return std::nullopt;
  return std::max(lastByteMs_, listeningSinceMs) + waitMs_;
}

std::optional<DecodedInput> KeyDecoder::TakeInput() {
  if (inputs_.empty()) return std::nullopt;
  const DecodedInput input = inputs_.front();
  inputs_.pop_front();
  return input;
}

void KeyDecoder::Clear() {
  droppingOverlong_ = false;
  inString_ = false;
  pending_.clear();
  inputs_.clear();
}

void KeyDecoder::Decode(bool expired) {
  while (!pending_.empty()) {
    const std::size_t used = DecodeOne(expired);
    if (used == 0) return;
    pending_.erase(0, used);
  }
}

std::size_t KeyDecoder::DecodeOne(bool expired) {
  const std::string_view bytes = pending_;
  if (inString_) {
    const std::size_t used = SkipString(bytes, expired);
    if (used > 0 || inString_) return used;
  }
  if (droppingOverlong_) {
    if (InRange(bytes[0], 0x20, 0x3F)) return 1;
    droppingOverlong_ = false;
    if (InRange(bytes[0], 0x40, 0x7E)) return 1;  // its final byte goes with it
  }
  // The table goes first, so a known longer sequence is never cut short by the generic rules.
  const Match match = MatchSequence(bytes);
  if (match.longerPossible && !expired) return 0;
  if (match.length > 0) {
    inputs_.push_back(match.key);
    return match.length;
  }
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEsc) return DecodeEscape(bytes, expired);
  if (first >= 0x80) return DecodeUtf8(bytes, expired);
  if (first != 0) inputs_.push_back(first);  // a NUL would read as Ctrl-Break
  return 1;
}

std::size_t KeyDecoder::DecodeEscape(std::string_view bytes, bool expired) {
  if (bytes.size() == 1) {
    if (!expired) return 0;
    inputs_.push_back(kKeyEsc);
    return 1;
  }
  const char second = bytes[1];
  if (second == '[' || second == 'O') return DecodeControlSequence(bytes, expired);
  if (OpensStringAfterEsc(second)) return DecodeStringIntroducer(bytes, expired);
  if (second == kEsc || IsControl(second)) {
    inputs_.push_back(kKeyEsc);  // the byte after it starts afresh
    return 1;
  }
  // Alt with a letter; Alt with anything else has no key and is dropped.
  if (const Key alt = AltLetterKey(second)) inputs_.push_back(alt);
  return 2;
}

// ESC [ or ESC O, parameter bytes 30h-3Fh, intermediate bytes 20h-2Fh, one final byte
// 40h-7Eh. The Linux console's F1 to F5 put a second '[' after the ESC [. A sequence the
// table does not know is dropped whole, never read as Esc and letters: so are the SGR and
// urxvt mouse reports (ESC [ < b;x;y M or m, ESC [ b;x;y M); ESC [ M brings three raw bytes.
// One that grows to kMaxSequenceLength is dropped there, and so are its further parameter and
// intermediate bytes and its final byte: the same bytes give the same keys however they are
// split.
std::size_t KeyDecoder::DecodeControlSequence(std::string_view bytes, bool expired) {
  if (bytes.substr(1, 2) == "[M") return DecodeX10Mouse(bytes, expired);
  const std::size_t end = std::min(bytes.size(), kMaxSequenceLength);
  std::size_t i = 2;
  if (bytes[1] == '[' && i < end && bytes[i] == '[') ++i;
  while (i < end && InRange(bytes[i], 0x30, 0x3F)) ++i;
  while (i < end && InRange(bytes[i], 0x20, 0x2F)) ++i;
  if (i < end && InRange(bytes[i], 0x40, 0x7E)) {
    if (bytes[i] == 'R') {
      NoteCursorReport(bytes.substr(0, i + 1));
    } else if (mouse_ && (bytes[i] == 'M' || bytes[i] == 'm')) {
      NoteMouseReport(bytes.substr(0, i + 1));
    }
    return i + 1;
  }
  if (i == kMaxSequenceLength) {
    droppingOverlong_ = true;
    return i;
  }
  if (i == bytes.size() && !expired) return 0;
  // Broken off or timed out: ESC O alone was Alt-O; a byte that broke the sequence starts
  // afresh.
  if (i == 2 && bytes[1] == 'O') inputs_.push_back(AltLetterKey('O'));
  return i;
}

// Only ESC [ digits ; digits R; anything else ending in R is just an unknown sequence.
void KeyDecoder::NoteCursorReport(std::string_view sequence) {
  const std::string_view params = sequence.substr(2, sequence.size() - 3);
  const std::size_t semicolon = params.find(';');
  if (semicolon == std::string_view::npos) return;
  CursorReport report;
  const char* const rowEnd = params.data() + semicolon;
  const char* const colEnd = params.data() + params.size();
  const auto row = std::from_chars(params.data(), rowEnd, report.row);
  const auto col = std::from_chars(rowEnd + 1, colEnd, report.col);
  if (row.ptr == rowEnd && row.ec == std::errc{} && col.ptr == colEnd && col.ec == std::errc{} &&
      report.row > 0 && report.col > 0) {
    cursorReport_ = report;
  }
}

void KeyDecoder::NoteMouseReport(std::string_view sequence) {
  if (const auto report = ParseMouseSequence(sequence)) inputs_.push_back(*report);
}

std::optional<KeyDecoder::CursorReport> KeyDecoder::TakeCursorReport() {
  return std::exchange(cursorReport_, std::nullopt);
}

// ESC [ M and three raw bytes: button, column and row, each 32 more than its value. With
// the UTF-8 extension (mode 1005) a value from 96 up takes two bytes.
std::size_t KeyDecoder::DecodeX10Mouse(std::string_view bytes, bool expired) {
  std::size_t i = 3;
  for (int value = 0; value < 3; ++value) {
    if (i >= bytes.size()) return expired ? bytes.size() : 0;
    const bool twoBytes = InRange(bytes[i], 0xC2, 0xDF);
    if (twoBytes && i + 1 == bytes.size() && !expired) return 0;
    const bool continued = twoBytes && i + 1 < bytes.size() && InRange(bytes[i + 1], 0x80, 0xBF);
    i += continued ? 2 : 1;
  }
  if (mouse_) {
    if (const auto report = ParseX10MouseValues(bytes.substr(3, i - 3))) inputs_.push_back(*report);
  }
  return i;
}


// ESC P and ESC X are Alt-P and Alt-X too: only a byte that follows at once makes a string of
// them.
std::size_t KeyDecoder::DecodeStringIntroducer(std::string_view bytes, bool expired) {
  const bool alsoALetter = bytes[1] == 'P' || bytes[1] == 'X';
  if (alsoALetter && bytes.size() == 2) {
    if (!expired) return 0;
    inputs_.push_back(AltLetterKey(bytes[1]));
    return 2;
  }
  inString_ = true;
  return 2;
}

// A string runs to BEL or ST (ESC \, or its C1 byte); CAN and SUB cancel it, and an ESC that
// starts anything else ends it and starts afresh. Its bytes are dropped as they come, never
// kept, so a string of any length holds nothing; like any sequence, a pause ends it.
std::size_t KeyDecoder::SkipString(std::string_view bytes, bool expired) {
  const char terminatorLead = utf8_ ? '\xC2' : '\x9C';  // ST as UTF-8, or as the byte
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == kBel || c == kCan || c == kSub) {
      inString_ = false;
      return i + 1;
    }
    if (c != kEsc && c != terminatorLead) continue;
    if (c == '\x9C') {
      inString_ = false;
      return i + 1;
    }
    if (i + 1 == bytes.size()) {
      if (!expired) return i;  // what follows decides
      inString_ = false;
      return i + 1;
    }
    const char next = bytes[i + 1];
    if (c == kEsc) {
      inString_ = false;
      return next == '\\' ? i + 2 : i;
    }
    if (next == '\x9C') {
      inString_ = false;
      return i + 2;
    }
  }
  return bytes.size();
}

std::size_t KeyDecoder::DecodeUtf8(std::string_view bytes, bool expired) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (!utf8_) {
    if (OpensString(lead)) {
      inString_ = true;
    } else {
      PutCharacter(singleBytes_[lead - 0x80u]);
    }
    return 1;
  }
  std::size_t length = 0;
  char32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
  } else {
    inString_ = OpensString(lead);  // a terminal's 8-bit C1 control; else no character
    return 1;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return expired ? i : 0;
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return i;  // broken off; the byte starts afresh
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF || surrogate) return length;
  if (OpensString(codePoint)) {
    inString_ = true;
  } else {
    PutCharacter(codePoint);
  }
  return length;
}

KeyDecoder::Match KeyDecoder::MatchSequence(std::string_view bytes) const {
  Match match;
  for (const KeySequence& sequence : sequences_) {
    const std::string_view known = sequence.bytes;
    if (known.empty()) continue;
    if (bytes.starts_with(known)) {
      if (known.size() > match.length) {
        match.length = known.size();
        match.key = sequence.key;
      }
    } else if (known.starts_with(bytes)) {
      match.longerPossible = true;
    }
  }
  return match;
}

// A character code page 437 does not have is dropped.
void KeyDecoder::PutCharacter(char32_t codePoint) {
  if (const auto code = UnicodeToCp437(codePoint)) inputs_.push_back(*code);
}

}  // namespace kor
