// What the fuzz targets share: the fuzzer's bytes read as the values a target needs, and the
// check that stops the run at a broken property.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ui/screen/keys.h"

namespace kor::fuzz {

// A directory of the run's own under TMPDIR, made at the first call, removed at exit.
const std::string& RunDirectory();

// Aborts with the property's description when it does not hold, so the fuzzer keeps the input.
void Check(bool holds, const char* property);

// Reads values from the front of the input; past its end every read gives 0 and Empty is true.
class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : bytes_(data, size) {}

  bool Empty() const { return bytes_.empty(); }
  std::uint8_t Byte();
  std::uint16_t Word();  // little-endian
  // A number from 0 to count - 1; count must not be 0.
  std::size_t Below(std::size_t count) { return Word() % count; }
  // A length byte, then up to that many bytes.
  std::string Text(std::size_t maxLength = 255);
  // A key: mostly one that the components bind (a byte picks it), now and then any 16-bit word.
  Key AnyKey();
  std::span<const std::uint8_t> Rest();

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace kor::fuzz
