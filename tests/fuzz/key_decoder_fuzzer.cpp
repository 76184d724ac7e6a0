// The key decoder: bytes and their arrival times in, keys out. Three properties:
// - bytes in pieces give the keys of the bursts they form: pieces less than the wait apart
//   decode as if they came at once, and a longer gap settles what waits before it;
// - a stream of whole known sequences, single bytes and escape sequences the map does not
//   know (control sequences, overlong ones among them, X10 mouse reports, the terminal's
//   strings) gives exactly the keys of the known ones and the bytes, however it is cut and
//   timed: no key ever comes from inside a sequence, nor from one the map does not know;
// - with the mouse on, a stream of mouse reports in every form (numbers of any size among
//   them), keys and bytes gives exactly the reports and keys it holds, however it is cut:
//   no click where nobody clicked, and none lost.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/fuzz/fuzz_input.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/key_map.h"

namespace kor::fuzz {
namespace {

constexpr std::int64_t kWait = KeyDecoder::kSequenceWaitMs;

// The built-in sequences, with Backspace as ^? or as ^H; built once.
const std::vector<KeySequence>& Map(bool backspaceIsCtrlH) {
  static const std::vector<KeySequence> maps[2] = {
      BuildKeyMap([](const char*) { return std::string(); }), BuildKeyMap([](const char* name) {
        return std::string(name) == "kbs" ? std::string("\x08") : std::string();
      })};
  return maps[backspaceIsCtrlH ? 1 : 0];
}

std::vector<Key> Drain(KeyDecoder& decoder) {
  std::vector<Key> keys;
  while (const auto input = decoder.TakeInput()) {
    const Key* key = std::get_if<Key>(&*input);
    Check(key != nullptr, "no mouse report while the mouse is off");
    if (key) keys.push_back(*key);
  }
  return keys;
}

// All bytes at once, then time enough to settle what waits.
std::vector<Key> DecodeAtOnce(const std::vector<KeySequence>& map, bool utf8,
                              const std::string& bytes) {
  KeyDecoder decoder(map, utf8);
  decoder.Feed(bytes, 0);
  decoder.Expire(kWait);
  Check(!decoder.Deadline(), "nothing waits once the wait has passed");
  return Drain(decoder);
}

struct Piece {
  std::string bytes;
  std::int64_t gapMs = 0;  // since the piece before
};

// Feeds the pieces at their times, checking the decoder's deadline on the way.
std::vector<Key> DecodePieces(const std::vector<KeySequence>& map, bool utf8,
                              const std::vector<Piece>& pieces) {
  KeyDecoder decoder(map, utf8);
  std::int64_t now = 1000;
  for (const Piece& piece : pieces) {
    now += piece.gapMs;
    decoder.Expire(now);  // as the terminal backend does when bytes arrive after a wait
    decoder.Feed(piece.bytes, now);
    if (const auto deadline = decoder.Deadline()) {
      Check(*deadline > now && *deadline <= now + kWait, "waiting bytes settle within the wait");
    }
  }
  decoder.Expire(now + kWait);
  Check(!decoder.Deadline(), "nothing waits once the wait has passed");
  return Drain(decoder);
}

void CheckBursts(FuzzInput& in, const std::vector<KeySequence>& map, bool utf8) {
  std::vector<Piece> pieces;
  std::vector<std::string> bursts(1);
  std::int64_t sinceLastByte = 0;  // the wait counts from the last byte, across empty reads
  while (!in.Empty() && pieces.size() < 64) {
    Piece piece{in.Text(16), in.Byte()};
    sinceLastByte += piece.gapMs;
    if (!piece.bytes.empty()) {
      if (sinceLastByte >= kWait && !bursts.back().empty()) bursts.emplace_back();
      sinceLastByte = 0;
    }
    bursts.back() += piece.bytes;
    pieces.push_back(std::move(piece));
  }
  std::vector<Key> expected;
  for (const std::string& burst : bursts) {
    const std::vector<Key> keys = DecodeAtOnce(map, utf8, burst);
    expected.insert(expected.end(), keys.begin(), keys.end());
  }
  Check(DecodePieces(map, utf8, pieces) == expected,
        "pieces give the keys of the bursts that their gaps make");
}

// Sequences that no longer one begins with, so each ends where it stands.
std::vector<KeySequence> WholeSequences(const std::vector<KeySequence>& map) {
  std::vector<KeySequence> whole;
  for (const KeySequence& s : map) {
    const bool prefix = std::any_of(map.begin(), map.end(), [&](const KeySequence& other) {
      return other.bytes.size() > s.bytes.size() && other.bytes.starts_with(s.bytes);
    });
    if (!prefix && !s.bytes.empty()) whole.push_back(s);
  }
  return whole;
}

// The key of a byte that is no sequence of its own: ASCII without ESC and NUL.
std::optional<Key> SingleByteKey(const std::vector<KeySequence>& map, std::uint8_t byte) {
  if (byte == 0 || byte == 0x1B || byte >= 0x80) return std::nullopt;
  const auto known = std::find_if(map.begin(), map.end(), [&](const KeySequence& s) {
    return s.bytes == std::string(1, static_cast<char>(byte));
  });
  return known == map.end() ? Key{byte} : known->key;
}

char ByteIn(FuzzInput& in, unsigned low, unsigned high) {
  return static_cast<char>(low + in.Below(high - low + 1));
}

// ESC [, ESC O or the Linux console's ESC [ [, then parameter, intermediate and final bytes;
// long enough now and then to be overlong.
std::string ControlSequence(FuzzInput& in) {
  static constexpr const char* kIntroducers[] = {"\x1b[", "\x1bO", "\x1b[["};
  std::string bytes = kIntroducers[in.Below(3)];
  for (std::size_t n = in.Below(48); n > 0; --n) bytes += ByteIn(in, 0x30, 0x3F);
  for (std::size_t n = in.Below(3); n > 0; --n) bytes += ByteIn(in, 0x20, 0x2F);
  bytes += ByteIn(in, 0x40, 0x7E);
  return bytes;
}

// ESC [ M and three values, each as one byte or, from 96 up, two (the UTF-8 form).
std::string X10MouseReport(FuzzInput& in) {
  std::string bytes = "\x1b[M";
  for (int value = 0; value < 3; ++value) {
    const auto code = static_cast<unsigned>(32 + in.Below(300));
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}

// OSC, DCS, APC, PM or SOS, 7-bit or C1, with any bytes but the ones that end or cancel a
// string, and one of its terminators.
std::string TerminalString(FuzzInput& in, bool utf8) {
  static constexpr const char* kIntroducers[] = {"\x1b]", "\x1bP", "\x1b_",    "\x1b^",
                                                 "\x1bX", "\x9d",  "\xc2\x9d", "\x90"};
  std::string bytes = kIntroducers[in.Below(utf8 ? 8 : 6)];
  for (std::size_t n = in.Below(64); n > 0; --n) {
    const char c = static_cast<char>(in.Byte());
    if (c != 0x07 && c != 0x18 && c != 0x1A && c != 0x1B && c != '\x9c' && c != '\xc2') {
      bytes += c;
    }
  }
  const char* const kTerminators[] = {"\x07", "\x1b\\", utf8 ? "\xc2\x9c" : "\x9c"};
  return bytes + kTerminators[in.Below(3)];
}

// An escape sequence that no sequence of the map starts, nor starts with; empty when the one
// drawn is known.
std::string UnknownSequence(FuzzInput& in, const std::vector<KeySequence>& map, bool utf8) {
  std::string bytes;
  switch (in.Below(3)) {
    case 0:
      bytes = ControlSequence(in);
      if (bytes == "\x1b[M") return {};  // the start of an X10 report
      break;
    case 1:
      bytes = X10MouseReport(in);
      break;
    default:
      return TerminalString(in, utf8);
  }
  const bool known = std::any_of(map.begin(), map.end(), [&](const KeySequence& s) {
    return !s.bytes.empty() && (bytes.starts_with(s.bytes) || s.bytes.starts_with(bytes));
  });
  return known ? std::string() : bytes;
}

void CheckWholeSequences(FuzzInput& in, const std::vector<KeySequence>& map, bool utf8) {
  const std::vector<KeySequence> whole = WholeSequences(map);
  std::string stream;
  std::vector<std::size_t> tokenEnds;
  std::vector<Key> expected;
  while (!in.Empty() && expected.size() < 48) {
    switch (in.Byte() % 3) {
      case 0: {
        const KeySequence& s = whole[in.Below(whole.size())];
        stream += s.bytes;
        expected.push_back(s.key);
        break;
      }
      case 1: {
        const std::uint8_t byte = in.Byte() & 0x7F;
        if (const auto key = SingleByteKey(map, byte)) {
          stream += static_cast<char>(byte);
          expected.push_back(*key);
        }
        break;
      }
      default:
        stream += UnknownSequence(in, map, utf8);
    }
    tokenEnds.push_back(stream.size());
  }
  // Cut anywhere; gaps of any length fall only between whole tokens.
  std::vector<Piece> pieces;
  std::size_t at = 0;
  while (at < stream.size()) {
    const std::size_t length = std::min<std::size_t>(1 + in.Below(8), stream.size() - at);
    const bool between = std::find(tokenEnds.begin(), tokenEnds.end(), at) != tokenEnds.end();
    const std::int64_t gap = between ? in.Byte() : in.Byte() % kWait;
    pieces.push_back({stream.substr(at, length), gap});
    at += length;
  }
  Check(DecodePieces(map, utf8, pieces) == expected,
        "known sequences and single bytes give exactly their keys, unknown sequences none");
}

// A report in one of its three forms, and the report the decoder must give for it; nullopt
// for one that holds no report (a position before the first cell).
std::pair<std::string, std::optional<MouseReport>> MouseReportBytes(FuzzInput& in) {
  const auto number = [&in]() -> long long {
    switch (in.Below(4)) {
      case 0:
        return static_cast<long long>(in.Below(3));
      case 1:
        return 9'999'999'999LL;  // beyond an int
      default:
        return static_cast<long long>(in.Word());
    }
  };
  const auto report = [](long long code, long long col, long long row,
                         bool release) -> std::optional<MouseReport> {
    if (col < 1 || row < 1 || col > INT32_MAX || row > INT32_MAX || code > INT32_MAX) return {};
    return MouseReport{static_cast<unsigned>(code), static_cast<int>(col), static_cast<int>(row),
                       release};
  };
  const auto code = static_cast<long long>(in.Below(256));
  const long long col = number();
  const long long row = number();
  switch (in.Below(3)) {
    case 0: {
      const bool release = (in.Byte() & 1) != 0;
      return {"\x1b[<" + std::to_string(code) + ";" + std::to_string(col) + ";" +
                  std::to_string(row) + (release ? "m" : "M"),
              report(code, col, row, release)};
    }
    case 1:
      return {"\x1b[" + std::to_string(code + 32) + ";" + std::to_string(col) + ";" +
                  std::to_string(row) + "M",
              report(code, col, row, false)};
    default: {
      // One byte each, below 80h so that no pair of them reads as UTF-8.
      const auto value = [](long long v) { return static_cast<char>(32 + v % 96); };
      std::string bytes = std::string("\x1b[M") + value(code) + value(col) + value(row);
      return {bytes, report(code % 96, col % 96, row % 96, false)};
    }
  }
}

void CheckMouseReports(FuzzInput& in, const std::vector<KeySequence>& map, bool utf8) {
  const std::vector<KeySequence> whole = WholeSequences(map);
  std::string stream;
  std::vector<DecodedInput> expected;
  while (!in.Empty() && expected.size() < 48) {
    if (in.Byte() % 3 != 0) {
      auto [bytes, report] = MouseReportBytes(in);
      stream += bytes;
      if (report) expected.emplace_back(*report);
    } else if (in.Byte() & 1) {
      const KeySequence& s = whole[in.Below(whole.size())];
      stream += s.bytes;
      expected.emplace_back(s.key);
    } else {
      const std::uint8_t byte = in.Byte() & 0x7F;
      if (const auto key = SingleByteKey(map, byte)) {
        stream += static_cast<char>(byte);
        expected.emplace_back(*key);
      }
    }
  }
  KeyDecoder decoder(map, utf8);
  decoder.DecodeMouse(true);
  std::int64_t now = 1000;
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t length = std::min<std::size_t>(1 + in.Below(8), stream.size() - at);
    now += in.Byte() % kWait;
    decoder.Feed(std::string_view(stream).substr(at, length), now);
    at += length;
  }
  decoder.Expire(now + kWait);
  std::vector<DecodedInput> inputs;
  while (const auto input = decoder.TakeInput()) inputs.push_back(*input);
  Check(inputs == expected, "mouse reports and keys give exactly themselves, however cut");
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kor::fuzz;
  FuzzInput in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::vector<kor::KeySequence>& map = Map(mode & 1);
  const bool utf8 = (mode & 2) != 0;
  if (mode & 8) {
    CheckMouseReports(in, map, utf8);
  } else if (mode & 4) {
    CheckWholeSequences(in, map, utf8);
  } else {
    CheckBursts(in, map, utf8);
  }
  return 0;
}
