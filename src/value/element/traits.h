// What differs between the element types. Everything else is written once, for all of them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/var_type.h"
#include "value/module.h"

namespace kavolt::value {

template <class T>
concept RealElement = std::is_arithmetic_v<T>;

template <class T>
concept TupleElement =
    std::same_as<T, IntPair> || std::same_as<T, DoublePair> || std::same_as<T, DoubleTriple>;

inline constexpr std::int32_t kNoHostType = -1;

struct ElementInfo {
  TypeCode code;
  std::string_view name;
  std::int32_t hostTypeIndex = kNoHostType;
};

namespace detail {

// In the order of Element's alternatives.
inline constexpr ElementInfo kElementInfos[] = {
    {type::kChar, "char", 4},     {type::kByte, "byte", 7},     {type::kShort, "short", 2},
    {type::kUShort, "ushort", 8}, {type::kInt, "int", 3},       {type::kUInt, "uint", 9},
    {type::kFloat, "float", 1},   {type::kDouble, "double", 0}, {type::kComplex, "complex", 10},
    {type::kIntPair, "tuple"},    {type::kDoublePair, "tuple"}, {type::kDoubleTriple, "tuple"},
};

}  // namespace detail

template <class T>
struct ElementTraits {
  static constexpr ElementInfo kInfo =
      detail::kElementInfos[Element(std::in_place_type<T>).index()];
  static constexpr TypeCode kCode = kInfo.code;
  static constexpr std::string_view kName = kInfo.name;
  static constexpr platform::VarType kVarType = platform::kVarTypeOf<T>;
};

// Calls `visit` with a zero of the element type in the low bits of `code`; a boolean is held in a
// char. False if they name no element type.
template <class Visitor>
bool VisitElementType(TypeCode code, Visitor&& visit) {
  const TypeCode wanted = ElementTypeOf(code) == type::kBool ? type::kChar : ElementTypeOf(code);
  const auto tryAs = [&](auto zero) {
    if (ElementTraits<decltype(zero)>::kCode != wanted) return false;
    visit(zero);
    return true;
  };
  return [&]<std::size_t... kIndex>(std::index_sequence<kIndex...>) {
    return (tryAs(std::variant_alternative_t<kIndex, Element>{}) || ...);
  }
  (std::make_index_sequence<std::variant_size_v<Element>>());
}

// In bytes; 0 if the code names no element type.
inline std::size_t ElementSize(TypeCode code) {
  std::size_t size = 0;
  VisitElementType(code, [&](auto zero) { size = sizeof zero; });
  return size;
}

inline platform::VarType TypeCodeToVarType(TypeCode code) {
  auto varType = platform::VarType::Empty;
  if (ElementTypeOf(code) == type::kBool) return varType;
  VisitElementType(code, [&]<class T>(T) { varType = ElementTraits<T>::kVarType; });
  return varType;
}

// The host's own number for the element type.
constexpr std::int32_t GetHostTypeIndex(TypeCode code) {
  constexpr std::int32_t kHostText = 5;
  for (const ElementInfo& info : detail::kElementInfos) {
    if (info.code == ElementTypeOf(code)) return info.hostTypeIndex;
  }
  return ElementTypeOf(code) == type::kString ? kHostText : kNoHostType;
}

}  // namespace kavolt::value

// For explicit instantiations.
#define KAVOLT_FOR_EACH_INTEGER(X) \
  X(std::int8_t) X(std::uint8_t) X(std::int16_t) X(std::uint16_t) X(std::int32_t) X(std::uint32_t)
#define KAVOLT_FOR_EACH_REAL(X) KAVOLT_FOR_EACH_INTEGER(X) X(float) X(double)
#define KAVOLT_FOR_EACH_ELEMENT(X) \
  KAVOLT_FOR_EACH_REAL(X) X(Complex) X(IntPair) X(DoublePair) X(DoubleTriple)
