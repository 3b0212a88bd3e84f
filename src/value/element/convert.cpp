#include "value/element/convert.h"

#include <fmt/format.h>

#include "abi/missing.h"
#include "coreutil/number_text.h"

namespace kavolt::value {

template <class T>
Error ReadAs(const T& element, ElementOut out) {
  const auto read = [&]<class To>(To* to) {
    if constexpr (TupleElement<To> && !std::same_as<To, T>) {
      return Error::NotSupported;
    } else {
      *to = ConvertElement<To>(element);
      return Error::None;
    }
  };
  return std::visit(read, out);
}

// A real number given to a tuple becomes its first component.
template <class T, class From>
void AssignConverted(T& element, const From& from) {
  if constexpr (RealElement<From> && TupleElement<T>) {
    element.x = ConvertElement<decltype(T::x)>(from);
  } else {
    element = ConvertElement<T>(from);
  }
}

template <class T>
Error StoreInto(T& element, const Element& value) {
  const auto store = [&]<class From>(const From& from) {
    if constexpr (!RealElement<From> && !std::same_as<From, T>) {
      return Error::NotSupported;
    } else {
      AssignConverted(element, from);
      return Error::None;
    }
  };
  return std::visit(store, value);
}

template <class T>
std::string ElementText(const T& element) {
  if constexpr (std::integral<T>) {
    return std::to_string(element);
  } else if constexpr (std::floating_point<T>) {
    return coreutil::FormatNumber(element, "*16");
  } else if constexpr (std::same_as<T, Complex>) {
    const std::string imaginary = ElementText(element.im);
    const bool hasSign = imaginary.starts_with('-') && !IsMissing(element.im);
    return fmt::format("{}{}{}i", ElementText(element.re), hasSign ? "" : "+", imaginary);
  } else if constexpr (std::same_as<T, DoubleTriple>) {
    return fmt::format("({}, {}, {})", ElementText(element.x), ElementText(element.y),
                       ElementText(element.z));
  } else {
    return fmt::format("({}, {})", ElementText(element.x), ElementText(element.y));
  }
}

std::string FormatCharValue(std::uint8_t code, bool withName) {
  const bool named = withName && code >= ' ' && code <= '~';
  return named ? fmt::format("{} '{}'", code, static_cast<char>(code)) : std::to_string(code);
}

#define KAVOLT_INSTANTIATE(T)                   \
  template Error ReadAs(const T&, ElementOut);  \
  template Error StoreInto(T&, const Element&); \
  template std::string ElementText(const T&);
KAVOLT_FOR_EACH_ELEMENT(KAVOLT_INSTANTIATE)

}  // namespace kavolt::value
