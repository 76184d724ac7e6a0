/*
 * Converts between code page 437 bytes, Unicode code points, UTF-8 and plain ASCII. One table in
 * code order gives the glyph of a byte directly; the way back searches a copy of it sorted by
 * glyph, built on first use. The UTF-8 reader checks each sequence fully before it moves the
 * caller's position, while the writer trusts its input.
 */
#include "ui/screen/cp437.h"

#include <langinfo.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace kor {
namespace {

// clang-format off
constexpr std::array<char16_t, 256> kUnicode = {
  u' ',    0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
  0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
  0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
  0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
  u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
  u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
  u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
  u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
  u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', 0x2302,
  0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
  0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
  0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
  0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
  0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
  0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
  0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
  0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
  0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
  0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
  0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
  0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
  0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
  0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
  0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
  0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Stand-ins for codes 0 to 31 and 127 to 255 on a display without Unicode: box lines become
// + - | =, blocks #, accented letters their plain letter.
constexpr std::string_view kAsciiLow = " oo****.#o#mfdd*><|!PS_|^v><L-^v";
constexpr std::string_view kAsciiHigh =
    "^"
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--24!<>"
    ":%#|++++++|+++++" "++++-++++++++=++" "+++++++++++#_##~"
    "aBGpSsutFTOd8fen" "=+><()/~o..vn2# ";
// clang-format on

static_assert(kAsciiLow.size() == 32 && kAsciiHigh.size() == 129);

using ReverseEntry = std::pair<char32_t, std::uint8_t>;

// Pairs each glyph with its code and sorts by glyph, as the binary search in GlyphToCp437 needs.
// Codes 0 and 32 share the blank, and the stable sort keeps them in code order. ASCII lookups do
// not depend on this, since GlyphToCp437 answers 20h to 7Eh before it searches.
std::array<ReverseEntry, 256> BuildReverse() {
  std::array<ReverseEntry, 256> table{};
  for (int code = 0; code < 256; ++code) {
    table[static_cast<std::size_t>(code)] = {kUnicode[static_cast<std::size_t>(code)],
                                             static_cast<std::uint8_t>(code)};
  }
  std::stable_sort(table.begin(), table.end(),
                   [](const ReverseEntry& a, const ReverseEntry& b) { return a.first < b.first; });
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) {
  return kUnicode[code];
}

char Cp437ToAscii(std::uint8_t code) {
  if (code < 32) return kAsciiLow[code];
  if (code < 127) return static_cast<char>(code);
  // Code 127 is index 0 and code 255 is index 128, the last of the 129 characters asserted above.
  return kAsciiHigh[static_cast<std::size_t>(code - 127)];
}

// Drops what GlyphToCp437 finds below 20h: 263Ah is code 1 there but gives nothing here.
std::optional<std::uint8_t> UnicodeToCp437(char32_t codePoint) {
  const std::optional<std::uint8_t> code = GlyphToCp437(codePoint);
  if (code && *code < 0x20) return std::nullopt;
  return code;
}

std::optional<std::uint8_t> GlyphToCp437(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint < 0x7F) return static_cast<std::uint8_t>(codePoint);
  static const std::array<ReverseEntry, 256> reverse = BuildReverse();
  auto it = std::lower_bound(reverse.begin(), reverse.end(), codePoint,
                             [](const ReverseEntry& e, char32_t cp) { return e.first < cp; });
  // Code 0 shares the blank's glyph, which is always the blank.
  if (it == reverse.end() || it->first != codePoint || it->second == 0) return std::nullopt;
  return it->second;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(text[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  // Lead bytes C0, C1 and F5 to FF start nothing but overlong or out-of-range forms.
  const std::size_t length = lead < 0xC2   ? 0
                             : lead < 0xE0 ? 2
                             : lead < 0xF0 ? 3
                             : lead < 0xF5 ? 4
                                           : 0;
  // A sequence cut off by the end of the text gives the same empty result as a malformed one, so a
  // caller that reads in pieces cannot tell them apart.
  if (length == 0 || text.size() - pos < length) return std::nullopt;
  // Indexed by sequence length: the lowest code point that needs that many bytes. It catches
  // overlong forms the lead byte does not show, such as E0 80 80, which decodes to 0, below 800h.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // The shift leaves the lead byte's payload: 5 bits for length 2, 4 for 3 and 3 for 4. E2 98 BA
  // starts with 2, becomes 98h after the second byte and 263Ah after the third.
  char32_t cp = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[pos + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (next & 0x3Fu);
  }
  // The upper limit is still needed after the lead byte check, because F4 90 80 80 gives 110000h.
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    return std::nullopt;
  pos += length;
  return cp;
}

// Does not check cp: a surrogate would be encoded as it stands, and a value above 10FFFFh would
// not give valid UTF-8. 263Ah takes the three-byte branch and gives E2 98 BA.
void AppendUtf8(std::string& out, char32_t cp) {
  auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (cp < 0x80) {
    put(cp);
  } else if (cp < 0x800) {
    put(0xC0 | (cp >> 6));
    put(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    put(0xE0 | (cp >> 12));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  } else {
    put(0xF0 | (cp >> 18));
    put(0x80 | ((cp >> 12) & 0x3F));
    put(0x80 | ((cp >> 6) & 0x3F));
    put(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text, Cp437Low low) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    // Only codes 0 to 31 and 127 differ between the two modes, as the table maps 20h to 7Eh to
    // themselves. From 80h up the table is used in both.
    const bool asItself = low == Cp437Low::Controls && code < 0x80;
    AppendUtf8(out, asItself ? code : Cp437ToUnicode(code));
  }
  return out;
}

bool LocaleIsUtf8() {
  // The comparison is exact, so a codeset reported under another spelling, such as utf8, counts as
  // not UTF-8.
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

}  // namespace kor
