// The twelve element types, and the forms in which one element crosses the value interface.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "framework/nubo/type_code.h"

namespace kavolt::platform {
class Variant;
}

namespace kavolt::nubo {

// Either part may be the missing value. The == of these records is exact; what scripts see is in
// the value library's operators.
struct Complex {
  double re = 0;
  double im = 0;
  bool operator==(const Complex&) const = default;
};

struct IntPair {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const IntPair&) const = default;
};

struct DoublePair {
  double x = 0;
  double y = 0;
  bool operator==(const DoublePair&) const = default;
};

struct DoubleTriple {
  double x = 0;
  double y = 0;
  double z = 0;
  bool operator==(const DoubleTriple&) const = default;
};

// An element to be stored.
using Element =
    std::variant<std::int8_t, std::uint8_t, std::int16_t, std::uint16_t, std::int32_t,
                 std::uint32_t, float, double, Complex, IntPair, DoublePair, DoubleTriple>;

// In the order of Element's alternatives.
inline constexpr TypeCode kElementTypeCodes[] = {
    type::kChar,    type::kByte,    type::kShort,      type::kUShort,
    type::kInt,     type::kUInt,    type::kFloat,      type::kDouble,
    type::kComplex, type::kIntPair, type::kDoublePair, type::kDoubleTriple};

// Where an element is to be read to. The pointer's type is the conversion that is asked for.
using ElementOut =
    std::variant<std::int8_t*, std::uint8_t*, std::int16_t*, std::uint16_t*, std::int32_t*,
                 std::uint32_t*, float*, double*, Complex*, IntPair*, DoublePair*, DoubleTriple*>;

// An argument of a native call, after C's promotion of the small integers. Texts and variants
// point into the value that they came from.
using NativeArgument =
    std::variant<std::int32_t, std::uint32_t, float, double, Complex, IntPair, DoublePair,
                 DoubleTriple, std::string_view, void*, const platform::Variant*>;

}  // namespace kavolt::nubo
