// The key decoder: bytes and their arrival times in, keys out. Two properties:
// - bytes in pieces give the keys of the bursts they form: pieces less than the wait apart
//   decode as if they came at once, and a longer gap settles what waits before it;
// - a stream of whole known sequences and single bytes gives exactly their keys, however it
//   is cut and timed, so no key ever comes from inside a sequence.
#include <algorithm>
#include <cstdint>
#include <string>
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
  while (const auto key = decoder.TakeKey()) keys.push_back(*key);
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

void CheckWholeSequences(FuzzInput& in, const std::vector<KeySequence>& map, bool utf8) {
  const std::vector<KeySequence> whole = WholeSequences(map);
  std::string stream;
  std::vector<std::size_t> tokenEnds;
  std::vector<Key> expected;
  while (!in.Empty() && expected.size() < 48) {
    const std::uint8_t choice = in.Byte();
    if (choice & 1) {
      const KeySequence& s = whole[in.Below(whole.size())];
      stream += s.bytes;
      expected.push_back(s.key);
    } else if (const auto key = SingleByteKey(map, choice >> 1)) {
      stream += static_cast<char>(choice >> 1);
      expected.push_back(*key);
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
        "whole sequences and single bytes give exactly their keys");
}

}  // namespace
}  // namespace kor::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kor::fuzz;
  FuzzInput in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::vector<kor::KeySequence>& map = Map(mode & 1);
  const bool utf8 = (mode & 2) != 0;
  if (mode & 4) {
    CheckWholeSequences(in, map, utf8);
  } else {
    CheckBursts(in, map, utf8);
  }
  return 0;
}
