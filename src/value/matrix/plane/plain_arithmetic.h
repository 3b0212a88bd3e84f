// Arithmetic on elements that knows no missing value and no guard. Integers wrap around.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>

#include "value/element/traits.h"

namespace kavolt::value {
namespace detail {

template <class T, class Operation>
T Componentwise(T a, T b, Operation operation) {
  if constexpr (std::same_as<T, Complex>) {
    return {operation(a.re, b.re), operation(a.im, b.im)};
  } else if constexpr (std::integral<T>) {
    return static_cast<T>(operation(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)));
  } else {
    return operation(a, b);
  }
}

}  // namespace detail

template <class T>
T PlainSum(T a, T b) {
  return detail::Componentwise(a, b, std::plus());
}

template <class T>
T PlainDifference(T minuend, T subtrahend) {
  return detail::Componentwise(minuend, subtrahend, std::minus());
}

template <class T>
T PlainProduct(T a, T b) {
  if constexpr (std::same_as<T, Complex>) {
    return {a.re * b.re - a.im * b.im, a.im * b.re + a.re * b.im};
  } else {
    return detail::Componentwise(a, b, std::multiplies());
  }
}

}  // namespace kavolt::value
