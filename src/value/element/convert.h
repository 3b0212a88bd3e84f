// Conversions between element types, and an element's text.
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "abi/missing.h"
#include "platform/integers.h"
#include "value/element/traits.h"

namespace kavolt::value {

// The usual way to an integer: toward zero, stopping at the limits of an int (NaN at the lower),
// then the low bits. So 3e9 as an unsigned int is 2147483647, and 1e10 as a char is -1.
template <std::integral T>
constexpr T SaturatingCast(double value) {
  return static_cast<T>(value == value ? platform::SaturateTo<std::int32_t>(value)
                                       : std::numeric_limits<std::int32_t>::min());
}

// The plain way, taken by powers and complex numbers: toward zero, then the low bits.
template <std::integral T>
constexpr T PlainCast(double value) {
  return platform::WrapTo<T>(value);
}

// What stands for the element where one number is needed.
template <class T>
constexpr auto& FirstComponent(T& element) {
  if constexpr (RealElement<std::remove_const_t<T>>) {
    return element;
  } else if constexpr (std::same_as<const T, const Complex>) {
    return element.re;
  } else {
    return element.x;
  }
}

// Integers keep their low bits. Where the types differ, only the first component is carried over.
template <class To, class From>
constexpr To ConvertElement(const From& from) {
  if constexpr (std::same_as<To, From>) {
    return from;
  } else if constexpr (!RealElement<To>) {
    To to;
    FirstComponent(to) =
        ConvertElement<std::remove_reference_t<decltype(FirstComponent(to))>>(FirstComponent(from));
    return to;
  } else if constexpr (std::integral<To> && std::same_as<From, Complex>) {
    return PlainCast<To>(from.re);
  } else if constexpr (!RealElement<From>) {
    return ConvertElement<To>(FirstComponent(from));
  } else if constexpr (std::integral<To> && std::floating_point<From>) {
    return SaturatingCast<To>(from);
  } else {
    return static_cast<To>(from);
  }
}

// The body of ReadElement. A tuple can only be read from a tuple of the same type.
template <class T>
Error ReadAs(const T& element, ElementOut out);

// The body of WriteElement. A number replaces a complex element, but only the first component of a
// tuple; complex numbers and tuples go only into their own type.
template <class T>
Error StoreInto(T& element, const Element& value);

// The body of MarshalArg.
template <class T>
Error MarshalElement(const T& element, NativeArgument& out, bool refuseMissing) {
  if constexpr (std::same_as<T, double>) {
    if (refuseMissing && IsMissing(element)) return Error::MissingValuePassed;
  }
  out = std::conditional_t<(sizeof(T) < sizeof(std::int32_t)), std::int32_t, T>{element};
  return Error::None;
}

// Real numbers have 16 significant digits. The missing value is "--".
template <class T>
std::string ElementText(const T& element);

// The code of the character; when asked and printable, followed by the character in quotes.
std::string FormatCharValue(std::uint8_t code, bool withName);

inline std::string CopyTextQuoted(std::string_view text) { return '"' + std::string(text) + '"'; }

}  // namespace kavolt::value
