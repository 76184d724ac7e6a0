/*
 * Turns the fuzzer's bytes into numbers, texts and keys, and provides the scratch directory and
 * the property check. Reads take from the front of one shrinking view, so the order of calls
 * decides what each input byte means, and changing it changes what saved inputs do. The bytes are
 * not copied: the caller's buffer must outlive the FuzzInput.
 */
#include "tests/fuzz/fuzz_input.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace kor::fuzz {
namespace {

// The keys the components' tables bind, and some that only the editors take as text.
constexpr Key kBoundKeys[] = {
    kKeyEsc,
    kKeyEnter,
    kKeyTab,
    kKeyShiftTab,
    kKeyBackspace,
    kKeyCtrlEnter,
    kKeyCtrlBackspace,
    kKeyBreak,
    kKeyUp,
    kKeyDown,
    kKeyLeft,
    kKeyRight,
    kKeyHome,
    kKeyEnd,
    kKeyPgUp,
    kKeyPgDn,
    kKeyIns,
    kKeyDel,
    kKeyCtrlLeft,
    kKeyCtrlRight,
    kKeyCtrlHome,
    kKeyCtrlEnd,
    kKeyCtrlPgUp,
    kKeyCtrlPgDn,
    kKeyAltF1,
    kKeyF10,
    FunctionKey(1),
    FunctionKey(2),
    FunctionKey(9),
    kMouseLeft,
    kMouseRight,
    kMouseLeftRight,
    kMouseMiddle,
    CtrlKey('D'),
    CtrlKey('K'),
    CtrlKey('Q'),
    CtrlKey('R'),
    CtrlKey('C'),
    CtrlKey('S'),
    CtrlKey('Y'),
    'a',
    'h',
    'm',
    's',
    't',
    'e',
    'H',
    'M',
    'S',
    ':',
    ' ',
    '0',
    '5',
    '9',
    '-',
    'x',
    0x82,
};

}  // namespace

const std::string& RunDirectory() {
  struct Directory {
    Directory() {
      const char* tmp = std::getenv("TMPDIR");
      path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/kortools-fuzz-XXXXXX";
      // mkdtemp writes the real name over the six X's in place, so path must be writable.
      Check(mkdtemp(path.data()) != nullptr, "a temporary directory can be made");
    }
    ~Directory() {
      // With an error code remove_all reports failure without throwing, which would end the
      // process from a destructor.
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
    std::string path;
  };
  static const Directory directory;
  return directory.path;
}

void Check(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  // Static destructors do not run on abort, so the run's directory stays.
  std::abort();
}

std::uint8_t FuzzInput::Byte() {
  if (bytes_.empty()) return 0;
  const std::uint8_t byte = bytes_.front();
  bytes_ = bytes_.subspan(1);
  return byte;
}

std::uint16_t FuzzInput::Word() {
  const std::uint8_t low = Byte();
  // The low byte has its own statement because the order of two calls within one expression is not
  // fixed; 0x34, 0x12 gives 0x1234.
  return static_cast<std::uint16_t>(low | (Byte() << 8));
}

std::string FuzzInput::Text(std::size_t maxLength) {
  // Braces evaluate left to right, so the size is taken after the length byte is gone: 5, 'a', 'b'
  // gives "ab".
  const std::size_t length = std::min<std::size_t>({Byte(), maxLength, bytes_.size()});
  std::string text(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(length));
  bytes_ = bytes_.subspan(length);
  return text;
}

Key FuzzInput::AnyKey() {
  const std::uint8_t choice = Byte();
  if (choice < std::size(kBoundKeys)) return kBoundKeys[choice];
  if (choice < 0xF0) return choice;  // a plain character
  return Word();
}

std::span<const std::uint8_t> FuzzInput::Rest() {
  const auto rest = bytes_;
  bytes_ = {};
  return rest;
}

}  // namespace kor::fuzz
