// The bitwise ways of mixing a pattern P, a source S and the destination D.
#pragma once

#include <cstdint>

#include "platform/gfx/geometry.h"

namespace kavolt::gfx {

// A truth table: bit 4 P + 2 S + D is the result.
enum class Rop3 : std::uint8_t {
  Blackness = 0x00,
  NotPattern = 0x0F,
  NotSourceCopy = 0x33,
  Invert = 0x55,
  Destination = 0xAA,
  SourceCopy = 0xCC,
  PatternCopy = 0xF0,
  Whiteness = 0xFF,
};

// One more than a truth table in which bit 2 P + D is the result.
enum class Rop2 : std::uint32_t { Black = 1, NotCopyPen = 4, Nop = 11, CopyPen = 13, White = 16 };

constexpr Rop3 ToRop3(Rop2 mode) {
  const std::uint32_t table = static_cast<std::uint32_t>(mode) - 1;
  constexpr std::uint32_t kWithEitherSource = 0b0101;
  return static_cast<Rop3>((table & 3) * kWithEitherSource | (table >> 2 & 3) * kWithEitherSource
                                                                 << 4);
}

constexpr bool UsesSource(Rop3 rop) {
  const auto table = static_cast<std::uint8_t>(rop);
  return (table >> 2 & 0x33) != (table & 0x33);
}

constexpr bool UsesPattern(Rop3 rop) {
  const auto table = static_cast<std::uint8_t>(rop);
  return table >> 4 != (table & 0x0F);
}

constexpr Color Mix(Rop3 rop, Color pattern, Color source, Color destination) {
  if (rop == Rop3::PatternCopy) return pattern;
  Color result = 0;
  for (int term = 0; term < 8; ++term) {
    if ((static_cast<int>(rop) >> term & 1) == 0) continue;
    result |= (term & 4 ? pattern : ~pattern) & (term & 2 ? source : ~source) &
              (term & 1 ? destination : ~destination);
  }
  return result & kWhite;
}

}  // namespace kavolt::gfx
