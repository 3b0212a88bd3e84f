// The bit field value, some bits of a structure's word.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstring>

#include "value/cstyle/char_value.h"

namespace kavolt::value {

// Some bits of a 32-bit word of a structure, the container. Until it is attached to one, the value
// is a plain variable.
template <std::integral T>
class CBitFieldValue final : public CNumberValue<T> {
  using Base = CNumberValue<T>;

 public:
  // A width of 0 stands for the rest of the word.
  CBitFieldValue(TypeCode code, std::uint8_t width)
      : Base(code | type::kBitField, 1), width_(width) {}

  Error AttachData(void* container, std::int32_t offset) override {
    if (offset < 0 || offset > kWordBits - std::max(width_, 1)) return Error::OutOfRange;
    container_ = container;
    offset_ = offset;
    if (width_ == 0) width_ = kWordBits - offset;
    return Error::None;
  }

  Error ClearData() override { return this->SetElement(T{0}); }

  // A bit field has no address.
  Error LockElement(void*& /*out*/, std::int32_t /*size*/, const Subscript& /*at*/) override {
    return Error::Refused;
  }
  Error UnlockElement(const Subscript& /*at*/) override { return Error::Refused; }
  Error AdvanceData(std::int32_t /*elements*/) override { return Error::Refused; }
  Error GetDataPointer(void*& /*out*/) const override { return Error::Refused; }

 private:
  static constexpr int kWordBits = 32;
  static constexpr int kElementBits = 8 * sizeof(T);

  std::uint32_t Mask() const { return ~0U >> (kWordBits - std::min(width_, kElementBits)); }

  std::uint32_t Word() const {
    std::uint32_t word = 0;
    std::memcpy(&word, container_, sizeof word);
    return word;
  }

  T Load(std::int32_t index) const override {
    return container_ == nullptr ? Base::Load(index) : static_cast<T>(Word() >> offset_ & Mask());
  }

  // The field is unsigned and saturates, negative values too, unless it is as wide as the element.
  void Store(std::int32_t index, const T& element) override {
    if (container_ == nullptr) return Base::Store(index, element);
    const std::uint32_t bits = static_cast<std::make_unsigned_t<T>>(element);
    const std::uint32_t word = (Word() & ~(Mask() << offset_)) | std::min(bits, Mask()) << offset_;
    std::memcpy(container_, &word, sizeof word);
  }

  void* container_ = nullptr;
  int offset_ = 0;
  int width_;
};

}  // namespace kavolt::value
