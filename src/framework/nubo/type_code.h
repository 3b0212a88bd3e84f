// The type word of a value: an element type or a kind in the low 16 bits, family flags above.
#pragma once

#include <cstdint>

namespace kavolt::nubo {

using TypeCode = std::int32_t;

namespace type {

inline constexpr TypeCode kUnset = -1;
inline constexpr TypeCode kAny = 0;  // as a mask
inline constexpr TypeCode kVoid = 1;
inline constexpr TypeCode kBool = 2;
inline constexpr TypeCode kChar = 3;
inline constexpr TypeCode kByte = 4;
inline constexpr TypeCode kShort = 5;
inline constexpr TypeCode kUShort = 6;
inline constexpr TypeCode kInt = 8;
inline constexpr TypeCode kUInt = 9;
inline constexpr TypeCode kFloat = 10;
inline constexpr TypeCode kDouble = 11;
inline constexpr TypeCode kComplex = 12;
inline constexpr TypeCode kComplexParts = 13;
inline constexpr TypeCode kIntPair = 14;
inline constexpr TypeCode kDoublePair = 15;
inline constexpr TypeCode kDoubleTriple = 16;
inline constexpr TypeCode kVectorRoot = 17;
inline constexpr TypeCode kStateSource = 19;
inline constexpr TypeCode kStateVector = 20;
inline constexpr TypeCode kMatrixRoot = 22;
inline constexpr TypeCode kCurveRoot = 25;
inline constexpr TypeCode kString = 27;
inline constexpr TypeCode kFile = 28;
inline constexpr TypeCode kStdioFile = 29;
inline constexpr TypeCode kView = 32;
inline constexpr TypeCode kPointer = 33;
inline constexpr TypeCode kVariant = 42;

// The objects that only the core makes.
inline constexpr TypeCode kStateHandle = 21;
inline constexpr TypeCode kStructure = 37;
inline constexpr TypeCode kWorksheet = 59;
inline constexpr TypeCode kNamedObject = 60;
inline constexpr TypeCode kRange = 61;
inline constexpr TypeCode kSourceReference = 62;
inline constexpr TypeCode kNamedPair = 66;
inline constexpr TypeCode kStorage = 84;

inline constexpr TypeCode kFirstTreeType = 106;
inline constexpr TypeCode kLastTreeType = 113;

// Family flags.
inline constexpr TypeCode kLocalSeries = 0x10000;
inline constexpr TypeCode kBoundSeries = 0x20000;
inline constexpr TypeCode kLocalMatrix = 0x40000;
inline constexpr TypeCode kBoundMatrix = 0x80000;
inline constexpr TypeCode kPairSeries = 0x100000;
inline constexpr TypeCode kBitField = 0x1000000;

inline constexpr TypeCode kStringArray = kLocalSeries | kString;

// Masks.
inline constexpr TypeCode kPlainSeries = kLocalSeries | kBoundSeries;
inline constexpr TypeCode kAnySeries = kPlainSeries | kPairSeries;
inline constexpr TypeCode kAnyMatrix = kLocalMatrix | kBoundMatrix;

}  // namespace type

constexpr TypeCode ElementTypeOf(TypeCode code) { return code & 0xFFFF; }

// Whole words, so a series of ints is neither.
constexpr bool IsIntegerTypeCode(TypeCode code) {
  return code >= type::kBool && code <= type::kUInt;
}
constexpr bool IsNumberTypeCode(TypeCode code) {
  return code >= type::kBool && code <= type::kDouble;
}

constexpr bool IsTreeTypeCode(TypeCode code) {
  return code >= type::kFirstTreeType && code <= type::kLastTreeType;
}

// The core's kinds that are handles rather than data.
constexpr bool IsObjectTypeCode(TypeCode code) {
  constexpr TypeCode kRuns[][2] = {{19, 21}, {24, 26},   {40, 41},   {43, 46},  {49, 62},
                                   {64, 64}, {66, 68},   {70, 70},   {84, 84},  {86, 94},
                                   {97, 99}, {103, 113}, {121, 121}, {123, 126}};
  for (const auto& [first, last] : kRuns) {
    if (code >= first && code <= last) return true;
  }
  return false;
}

// A mask without an element type names families; any other is matched exactly.
constexpr bool MatchesTypeMask(TypeCode code, TypeCode mask) {
  if (ElementTypeOf(mask) != 0) return code == mask;
  return code != type::kUnset && (code & mask & (type::kAnySeries | type::kAnyMatrix)) != 0;
}

}  // namespace kavolt::nubo
