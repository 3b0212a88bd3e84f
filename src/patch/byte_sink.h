// Little-endian output, the counterpart of platform::ByteReader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_reader.h"

namespace kavolt::patch {

class ByteSink {
 public:
  std::size_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }
  std::string Take() { return std::move(bytes_); }

  void Put8(std::uint8_t value) { bytes_ += static_cast<char>(value); }
  void Put16(std::uint16_t value) {
    Put8(value & 0xFF);
    Put8(value >> 8);
  }
  void Put32(std::uint32_t value) {
    Put16(value & 0xFFFF);
    Put16(value >> 16);
  }
  void Append(platform::Bytes bytes) { bytes_.append(platform::AsText(bytes)); }
  void Append(std::string_view bytes) { bytes_.append(bytes); }
  void Append(std::u16string_view text) {
    for (const char16_t unit : text) Put16(unit);
  }
  // Zero bytes up to a multiple of `unit`.
  void Align(std::size_t unit) { bytes_.resize((bytes_.size() + unit - 1) / unit * unit, '\0'); }

 private:
  std::string bytes_;
};

// Without the cut to 32 bits, for sizes that a damaged file may give near 2^32.
inline std::uint64_t RoundUpWide(std::uint64_t value, std::uint64_t unit) {
  return (value + unit - 1) / unit * unit;
}

inline std::uint32_t RoundUp(std::uint64_t value, std::uint64_t unit) {
  return static_cast<std::uint32_t>(RoundUpWide(value, unit));
}

inline void Poke16(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<char>(value & 0xFF);
  bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

inline void Poke32(std::string& bytes, std::size_t offset, std::uint32_t value) {
  Poke16(bytes, offset, value & 0xFFFF);
  Poke16(bytes, offset + 2, value >> 16);
}

inline std::uint16_t Peek16(std::string_view bytes, std::size_t offset) {
  return platform::ByteReader(platform::AsBytes(bytes)).Slice(offset, 2).Read<std::uint16_t>();
}

inline std::uint32_t Peek32(std::string_view bytes, std::size_t offset) {
  return platform::ByteReader(platform::AsBytes(bytes)).Slice(offset, 4).Read<std::uint32_t>();
}

}  // namespace kavolt::patch
