// Runs of elements, through which the series' methods reach them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "abi/missing.h"
#include "value/element/traits.h"

namespace kavolt::value {

// The test of the series' methods, which unlike the operators also pass over NaN.
inline bool IsGap(double value) { return IsMissing(value) || std::isnan(value); }

// Converts `count` elements as a store through the value interface does. A number is a tuple's
// first component, so the others keep what `out` holds. Tuples of two types are NotSupported.
void ConvertElements(TypeCode from, const void* in, TypeCode to, void* out, std::size_t count);

// Consecutive elements of a type that is known only at run time, in memory of the run's own or in
// somebody else's. This is what lets one algorithm serve every element type and every storage.
class ElementRun {
 public:
  // Zeros.
  ElementRun(TypeCode code, std::int32_t count);
  ElementRun(TypeCode code, void* borrowed, std::int32_t count);
  ElementRun(ElementRun&&) = default;
  ElementRun& operator=(ElementRun&&) = default;

  // The caller does not write through the result.
  template <class T>
  static ElementRun Over(std::span<const T> elements) {
    return {ElementTraits<T>::kCode, const_cast<T*>(elements.data()),
            static_cast<std::int32_t>(elements.size())};
  }

  TypeCode Code() const { return code_; }
  std::int32_t Count() const { return count_; }
  std::byte* Data() const { return data_; }
  std::size_t Width() const { return width_; }
  std::size_t Bytes() const { return width_ * count_; }
  std::byte* At(std::int32_t index) const { return data_ + width_ * index; }

  // T is the element type.
  template <class T>
  std::span<T> As() const {
    return {reinterpret_cast<T*>(data_), static_cast<std::size_t>(count_)};
  }

  ElementRun Part(std::int32_t first, std::int32_t count) const {
    return {code_, At(first), count};
  }
  // The same memory as numbers: two or three for each complex or tuple element.
  ElementRun Components() const;
  // The same memory as elements of another type, as many as it holds whole.
  ElementRun Reinterpreted(TypeCode code) const;

  ElementRun Copy() const;
  // The run itself if it has that type already, else a converted copy.
  ElementRun To(TypeCode code) &&;
  ElementRun Owned() && { return own_.empty() ? Copy() : std::move(*this); }

  // Stores the missing value as far as the type can hold it.
  void Blank() const;

 private:
  TypeCode code_;
  std::int32_t count_;
  std::size_t width_;
  std::vector<std::byte> own_;
  std::byte* data_;
};

// The two codes of char name one type.
inline bool IsSameElementType(TypeCode a, TypeCode b) {
  return a == b || (a <= type::kChar && b <= type::kChar);
}

inline bool IsTupleTypeCode(TypeCode code) {
  return code >= type::kIntPair && code <= type::kDoubleTriple;
}

// Tuples are exchanged whole only with their like.
inline void RequireCompatible(TypeCode a, TypeCode b) {
  Require(a == b || (!IsTupleTypeCode(a) && !IsTupleTypeCode(b)), Error::NotSupported);
}

// The numbers as elements of that type. Integers keep the low bits, and do not saturate.
ElementRun Wrapped(ElementRun doubles, TypeCode code);

}  // namespace kavolt::value
