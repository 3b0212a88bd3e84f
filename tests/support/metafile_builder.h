// Small metafiles made in code.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/record_type.h"

namespace kavolt::test {

// Fields of 32 bits, signed or not.
using Fields = std::vector<std::int64_t>;

inline std::string Pack(const Fields& fields, int size = 4) {
  std::string bytes;
  for (const std::int64_t field : fields) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(field >> 8 * i));
  }
  return bytes;
}

inline std::int64_t FloatField(float value) { return std::bit_cast<std::uint32_t>(value); }

inline std::string PadTo4(std::string bytes) {
  bytes.resize((bytes.size() + 3) / 4 * 4);
  return bytes;
}

// The picture is two inches square, and a device pixel is a point.
class MetafileBuilder {
 public:
  static constexpr int kSide = 144;

  MetafileBuilder& Add(gfx::RecordType type, const Fields& fields = {},
                       std::string_view tail = {}) {
    const std::string body = PadTo4(Pack(fields).append(tail));
    records_ += Pack({static_cast<int>(type), 8 + std::ssize(body)}) + body;
    ++count_;
    return *this;
  }

  // For the records that start with their bounds, which no player needs.
  MetafileBuilder& AddBounded(gfx::RecordType type, Fields fields = {},
                              std::string_view tail = {}) {
    fields.insert(fields.begin(), {0, 0, -1, -1});
    return Add(type, fields, tail);
  }

  std::string Bytes() const {
    constexpr int kHeaderSize = 88;
    constexpr int kHandles = 8;
    const std::string end = Pack({static_cast<int>(gfx::RecordType::Eof), 20, 0, 16, 20});
    return Pack({1, kHeaderSize, 0, 0, kSide - 1, kSide - 1}) + Pack(frame) + " EMF" +
           Pack({0x10000, kHeaderSize + std::ssize(records_) + std::ssize(end), count_ + 2,
                 kHandles, 0, 0, 0, 720, 720, 254, 254}) +
           records_ + end;
  }

  Fields frame{0, 0, 5079, 5079};

 private:
  std::string records_;
  std::int64_t count_ = 0;
};

}  // namespace kavolt::test
