// The types that a Variant or a SafeArray can hold. Scripts see these numbers.
#pragma once

#include <cstdint>
#include <string>

namespace kavolt::platform {

class Variant;

enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  I2 = 2,
  I4 = 3,
  R4 = 4,
  R8 = 5,
  Bstr = 8,
  Dispatch = 9,
  Error = 10,
  Bool = 11,
  Variant = 12,
  I1 = 16,
  UI1 = 17,
  UI2 = 18,
  UI4 = 19,
};

// The bits that a type word adds to a VarType.
inline constexpr std::uint16_t kVarArray = 0x2000;
inline constexpr std::uint16_t kVarByRef = 0x4000;

// The VarType of a C++ type; Empty if it has none.
template <class T>
inline constexpr VarType kVarTypeOf = VarType::Empty;
template <>
inline constexpr VarType kVarTypeOf<std::int8_t> = VarType::I1;
template <>
inline constexpr VarType kVarTypeOf<std::uint8_t> = VarType::UI1;
template <>
inline constexpr VarType kVarTypeOf<std::int16_t> = VarType::I2;
template <>
inline constexpr VarType kVarTypeOf<std::uint16_t> = VarType::UI2;
template <>
inline constexpr VarType kVarTypeOf<std::int32_t> = VarType::I4;
template <>
inline constexpr VarType kVarTypeOf<std::uint32_t> = VarType::UI4;
template <>
inline constexpr VarType kVarTypeOf<float> = VarType::R4;
template <>
inline constexpr VarType kVarTypeOf<double> = VarType::R8;
template <>
inline constexpr VarType kVarTypeOf<std::string> = VarType::Bstr;
template <>
inline constexpr VarType kVarTypeOf<Variant> = VarType::Variant;

template <class T>
concept VarNumber = std::is_arithmetic_v<T> && kVarTypeOf<T>
!= VarType::Empty;

// Calls `visit` with a zero of the numeric type that `type` names. False if it names none.
template <class Visitor>
bool VisitNumberType(VarType type, Visitor&& visit) {
  const auto tryAs = [&](auto zero) {
    if (type != kVarTypeOf<decltype(zero)>) return false;
    visit(zero);
    return true;
  };
  return tryAs(double{}) || tryAs(std::int32_t{}) || tryAs(float{}) || tryAs(std::uint8_t{}) ||
         tryAs(std::int16_t{}) || tryAs(std::uint32_t{}) || tryAs(std::uint16_t{}) ||
         tryAs(std::int8_t{});
}

}  // namespace kavolt::platform
