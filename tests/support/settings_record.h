// The settings file's record for tests that write or read kortools.cfg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace kor::test {

// The record as kortools.cfg holds it, built byte by byte apart from the program's encoder:
// saverMinutes as a signed 32-bit little-endian number at 0; counted strings (a length byte, then
// the characters of the capacity) for the time picture at 4 (12 characters) and the seven switch
// lines at 17, 68, ... 323 (50 characters each).
class CfgRecord {
 public:
  static constexpr std::size_t kSize = 374;
  static constexpr std::size_t kTimePicture = 4;
  static std::size_t Switches(int line) { return 17 + 51 * static_cast<std::size_t>(line); }

  // Every byte zero, as the program's record is before anything is put in it.
  CfgRecord() : bytes_(kSize, '\0') {}
  // The bytes of a file that is not one record long are no record.
  explicit CfgRecord(std::string bytes) : bytes_(std::move(bytes)) {}

  void SetMinutes(std::int32_t minutes) {
    const auto bits = static_cast<std::uint32_t>(minutes);
    for (std::size_t i = 0; i < 4; ++i) bytes_[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  }
  // A value put into a counted string: its length and its characters; what lies behind them
  // stays as it was.
  void Store(std::size_t offset, const std::string& value) {
    bytes_[offset] = static_cast<char>(value.size());
    bytes_.replace(offset + 1, value.size(), value);
  }
  const std::string& Bytes() const { return bytes_; }

  static CfgRecord Defaults() {
    CfgRecord record;
    record.SetMinutes(3);
    record.Store(kTimePicture, "Hh:mm:sste");
    record.Store(Switches(4), "-pack -sort -update");
    record.Store(Switches(5), "-cleanup -linkall");
    return record;
  }
  // A record whose bytes behind every value are none of the values' characters, so that a
  // program that cleared or rebuilt them would show.
  static CfgRecord Patterned() {
    CfgRecord record;
    for (std::size_t i = 0; i < kSize; ++i) record.bytes_[i] = static_cast<char>(0x80 + i % 0x7F);
    record.SetMinutes(3);
    record.Store(kTimePicture, "Hh:mm:sste");
    record.Store(Switches(0), "-one");
    for (int line = 1; line < 7; ++line) record.Store(Switches(line), "");
    record.Store(Switches(4), "-pack -sort -update");
    return record;
  }

 private:
  std::string bytes_;
};

}  // namespace kor::test
