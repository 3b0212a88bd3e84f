// An array that knows its element type and its bounds, as automation clients exchange it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/var_type.h"

namespace kavolt::platform {

struct ArrayBound {
  std::int32_t count = 0;
  std::int32_t lower = 0;

  std::int32_t Upper() const { return static_cast<std::int32_t>(std::int64_t{lower} + count - 1); }
};

// The first dimension varies fastest in memory. Copies are deep.
class SafeArray {
 public:
  // The elements start as zeros, empty texts or empty variants. Fails for a type that is no number,
  // Bool, Bstr or Variant, for a negative count and for a size of 2 GiB or more.
  static std::optional<SafeArray> Create(VarType type, std::vector<ArrayBound> bounds);

  // A copy of the bytes in one dimension, counted from 0.
  static std::optional<SafeArray> FromBytes(std::span<const std::uint8_t> bytes);

  SafeArray(const SafeArray& other);
  SafeArray(SafeArray&& other) noexcept;
  SafeArray& operator=(const SafeArray& other);
  SafeArray& operator=(SafeArray&& other) noexcept;
  ~SafeArray();

  VarType ElementType() const { return type_; }
  std::span<const ArrayBound> Bounds() const { return bounds_; }
  int Dimensions() const { return static_cast<int>(bounds_.size()); }
  std::size_t Count() const;

  // The bytes of one number; 0 for texts and variants.
  std::size_t ElementSize() const;

  // The memory of an array of numbers; empty for texts and variants.
  std::span<std::uint8_t> Bytes() { return numbers_; }
  std::span<const std::uint8_t> Bytes() const { return numbers_; }

  // The elements in memory order; empty unless T is the element type.
  template <class T>
  std::span<T> Elements() {
    if (type_ != kVarTypeOf<T>) return {};
    if constexpr (std::is_same_v<T, Variant>) {
      return variants_;
    } else if constexpr (std::is_same_v<T, std::string>) {
      return texts_;
    } else {
      return {reinterpret_cast<T*>(numbers_.data()), numbers_.size() / sizeof(T)};
    }
  }

  template <class T>
  std::span<const T> Elements() const {
    return const_cast<SafeArray*>(this)->Elements<T>();
  }

  // A copy of one element of any type; `index` must be below Count().
  Variant At(std::size_t index) const;

 private:
  SafeArray(VarType type, std::vector<ArrayBound> bounds);

  VarType type_;
  std::vector<ArrayBound> bounds_;
  std::vector<std::uint8_t> numbers_;
  std::vector<std::string> texts_;
  std::vector<Variant> variants_;
};

}  // namespace kavolt::platform
