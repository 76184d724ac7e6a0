// The program's 16-bit keys: an ordinary key carries its CP437 character in the low byte,
// an extended key 0 there and its PC scan code in the high byte.
#pragma once

#include <cstdint>

namespace kor {

using Key = std::uint16_t;

constexpr Key ExtendedKey(std::uint8_t scan) {
  return static_cast<Key>(scan << 8);
}
constexpr std::uint8_t KeyChar(Key key) {
  return static_cast<std::uint8_t>(key & 0xFF);
}
constexpr std::uint8_t KeyScan(Key key) {
  return static_cast<std::uint8_t>(key >> 8);
}
constexpr bool IsExtendedKey(Key key) {
  return KeyChar(key) == 0;
}

// Ctrl with a letter gives the control character: CtrlKey('Q') is 11h.
constexpr Key CtrlKey(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  return static_cast<Key>(letter & 0x1F);
}

// Ctrl-Break arrives as the key 0000h while the break check is off.
constexpr Key kKeyBreak = 0x0000;

constexpr Key kKeyBackspace = 0x08;
constexpr Key kKeyTab = 0x09;
constexpr Key kKeyCtrlEnter = 0x0A;
constexpr Key kKeyEnter = 0x0D;
constexpr Key kKeyEsc = 0x1B;
constexpr Key kKeyCtrlBackspace = 0x7F;

constexpr Key kKeyShiftTab = ExtendedKey(0x0F);
constexpr Key kKeyF1 = ExtendedKey(0x3B);
constexpr Key kKeyF10 = ExtendedKey(0x44);
constexpr Key kKeyHome = ExtendedKey(0x47);
constexpr Key kKeyUp = ExtendedKey(0x48);
constexpr Key kKeyPgUp = ExtendedKey(0x49);
constexpr Key kKeyLeft = ExtendedKey(0x4B);
constexpr Key kKeyRight = ExtendedKey(0x4D);
constexpr Key kKeyEnd = ExtendedKey(0x4F);
constexpr Key kKeyDown = ExtendedKey(0x50);
constexpr Key kKeyPgDn = ExtendedKey(0x51);
constexpr Key kKeyIns = ExtendedKey(0x52);
constexpr Key kKeyDel = ExtendedKey(0x53);
constexpr Key kKeyAltF1 = ExtendedKey(0x68);
constexpr Key kKeyCtrlLeft = ExtendedKey(0x73);
constexpr Key kKeyCtrlRight = ExtendedKey(0x74);
constexpr Key kKeyCtrlEnd = ExtendedKey(0x75);
constexpr Key kKeyCtrlPgDn = ExtendedKey(0x76);
constexpr Key kKeyCtrlHome = ExtendedKey(0x77);
constexpr Key kKeyCtrlPgUp = ExtendedKey(0x84);

// F1 to F10 have consecutive scan codes.
constexpr Key FunctionKey(int n) {
  return ExtendedKey(static_cast<std::uint8_t>(0x3A + n));
}

// Mouse buttons arrive as extended keys.
constexpr Key kMouseAllThree = ExtendedKey(0xE9);
constexpr Key kMouseRightMiddle = ExtendedKey(0xEA);
constexpr Key kMouseLeftMiddle = ExtendedKey(0xEB);
constexpr Key kMouseMiddle = ExtendedKey(0xEC);
constexpr Key kMouseLeftRight = ExtendedKey(0xED);
constexpr Key kMouseRight = ExtendedKey(0xEE);
constexpr Key kMouseLeft = ExtendedKey(0xEF);

// Alt with a letter gives that letter's scan code; 0 for anything but 'A' to 'Z' / 'a' to 'z'.
constexpr Key AltLetterKey(char letter) {
  constexpr std::uint8_t kScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter < 'A' || letter > 'Z') return 0;
  return ExtendedKey(kScan[letter - 'A']);
}

}  // namespace kor
