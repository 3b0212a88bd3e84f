// The one way in which sizes, counts and offsets from a file are followed.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

namespace kavolt::platform {

using Bytes = std::span<const std::uint8_t>;

inline Bytes AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Data that point outside themselves or break their format in another way.
class MalformedData : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A cursor over bytes that it does not own. Any step outside them throws MalformedData.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes, std::endian order = std::endian::little)
      : bytes_(bytes), order_(order) {}

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }

  void Seek(std::uint64_t position) {
    Require(position <= bytes_.size());
    position_ = position;
  }

  void Skip(std::uint64_t count) { Take(count); }

  // The bytes of the next `count` items; the product cannot overflow.
  Bytes Take(std::uint64_t count, std::size_t itemSize = 1) {
    Require(itemSize == 0 || count <= Remaining() / itemSize);
    const Bytes taken = bytes_.subspan(position_, count * itemSize);
    position_ += taken.size();
    return taken;
  }

  // A reader of `size` bytes at `offset` from the start.
  ByteReader Slice(std::uint64_t offset, std::uint64_t size) const {
    Require(offset <= bytes_.size() && size <= bytes_.size() - offset);
    return ByteReader(bytes_.subspan(offset, size), order_);
  }

  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T> T Read() {
    std::array<std::uint8_t, sizeof(T)> raw;
    std::copy_n(Take(sizeof(T)).begin(), sizeof(T), raw.begin());
    if (order_ != std::endian::native) std::reverse(raw.begin(), raw.end());
    return std::bit_cast<T>(raw);
  }

 private:
  static void Require(bool inside) {
    if (!inside) throw MalformedData("a size or offset points outside the data");
  }

  Bytes bytes_;
  std::endian order_;
  std::size_t position_ = 0;
};

}  // namespace kavolt::platform
