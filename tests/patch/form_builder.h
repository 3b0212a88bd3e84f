// Streamed forms written byte by byte, as the format is described, without the converter.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "patch/form/form_stream.h"

namespace kavolt::patch::test {

class StreamBuilder {
 public:
  StreamBuilder() { Raw("TPF0"); }
  StreamBuilder& Raw(std::string_view bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  StreamBuilder& Byte(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    return *this;
  }
  template <class T>
  StreamBuilder& Le(T value, std::size_t size = sizeof(T)) {
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes_.insert(bytes_.end(), raw, raw + size);
    return *this;
  }
  StreamBuilder& Short(std::string_view text) {
    return Byte(static_cast<int>(text.size())).Raw(text);
  }
  StreamBuilder& Tag(FormValue tag) { return Byte(static_cast<int>(tag)); }
  StreamBuilder& Property(std::string_view name, FormValue tag) { return Short(name).Tag(tag); }
  StreamBuilder& End() { return Byte(0); }
  std::vector<std::uint8_t> Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace kavolt::patch::test
