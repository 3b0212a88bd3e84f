// The nine element types that a matrix can have: the real ones and the complex numbers.
#pragma once

#include <cstddef>
#include <limits>

#include "value/element/traits.h"

namespace kavolt::value {

using ElementType = TypeCode;

// Calls `visit` with a zero of the type, which is one of the nine.
template <class Visitor>
void VisitCellType(ElementType type, Visitor&& visit) {
  VisitElementType(type, [&]<class T>(T zero) {
    if constexpr (!TupleElement<T>) visit(zero);
  });
}

inline bool IsMatrixElement(ElementType type) {
  return type >= type::kChar && type <= type::kComplex && ElementSize(type) != 0;
}

// The finite numbers that an element, or a part of a complex one, can hold.
struct RealLimits {
  // NaN becomes the lowest.
  double Clamp(double value) const {
    return value > highest ? highest : value >= lowest ? value : lowest;
  }

  double lowest = std::numeric_limits<double>::lowest();
  double highest = std::numeric_limits<double>::max();
};

inline RealLimits LimitsOf(ElementType type) {
  RealLimits limits;
  VisitCellType(type, [&]<class T>(T) {
    if constexpr (RealElement<T>)
      limits = {std::numeric_limits<T>::lowest(), std::numeric_limits<T>::max()};
  });
  return limits;
}

}  // namespace kavolt::value
