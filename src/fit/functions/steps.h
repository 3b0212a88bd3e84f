// The guarded steps that formulas are made of, for doubles and dual numbers. A step that fails
// gives NaN, which spreads to the formula's result; errno plays no part. A division by zero needs
// no guard if it leaves that result infinite.
#pragma once

#include <cmath>
#include <limits>

#include "fit/functions/dual.h"
#include "platform/exponential.h"
#include "platform/vector_clones.h"

namespace kavolt::fitfuncs {

inline constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();

template <class T>
T Where(bool isInDomain, const T& number) {
  return isInDomain ? number : T(kUndefined);
}

// By bits, which keeps a loop of such steps over a block of points vector code.
inline double Where(bool isInDomain, double number) {
  return platform::Choose(isInDomain, number, kUndefined);
}

template <class T>
bool Overflowed(const T& number) {
  return std::isinf(ValueOf(number));
}

inline constexpr double kSmallestExponent = -300;

// Exactly 0 below e^-300, and infinite on overflow. Written as a selection without a branch, so
// that a loop of it over a block of points is vector code and gives the same bits as each point.
[[gnu::always_inline]] inline double ExpOrZero(double t) {
  return platform::Choose(t < kSmallestExponent, 0, platform::Exponential(t));
}

template <std::size_t N>
Dual<N> ExpOrZero(const Dual<N>& t) {
  const double power = ExpOrZero(t.value);
  return power == 0 ? Dual<N>(0) : t.Mapped(power, power);
}

// Infinite on overflow and at the pole. Underflow is no error.
inline double PowerOrZero(double base, double exponent) {
  if (std::isnan(base) || std::isnan(exponent)) return kUndefined;
  return base == 0 && exponent > 0 ? 0 : std::pow(base, exponent);
}

// Either slope can be infinite or undefined where the power is not. It must then spoil only the
// derivatives that depend on it.
template <std::size_t N>
Dual<N> PowerOrZero(const Dual<N>& base, const Dual<N>& exponent) {
  const double b = base.value;
  const double e = exponent.value;
  Dual<N> power(PowerOrZero(b, e));
  const double byBase = b != 0 ? e * power.value / b : e == 0 ? 0 : e * PowerOrZero(b, e - 1);
  const double byExponent = power.value == 0 ? 0 : power.value * std::log(b);
  for (std::size_t i = 0; i < N; ++i) {
    if (base.slopes[i] != 0) power.slopes[i] += byBase * base.slopes[i];
    if (exponent.slopes[i] != 0) power.slopes[i] += byExponent * exponent.slopes[i];
  }
  return power;
}

template <std::size_t N>
Dual<N> PowerOrZero(double base, const Dual<N>& exponent) {
  return PowerOrZero(Dual<N>(base), exponent);
}

template <std::size_t N>
Dual<N> PowerOrZero(const Dual<N>& base, double exponent) {
  return PowerOrZero(base, Dual<N>(exponent));
}

// The same two steps for formulas that fail when they overflow.
template <class T>
T Exp(const T& t) {
  const T power = ExpOrZero(t);
  return Where(!Overflowed(power), power);
}

template <class Base, class Exponent>
auto Pow(const Base& base, const Exponent& exponent) {
  const auto power = PowerOrZero(base, exponent);
  return Where(!Overflowed(power), power);
}

inline double Ln(double number) { return number > 0 ? std::log(number) : kUndefined; }

template <std::size_t N>
Dual<N> Ln(const Dual<N>& number) {
  return number.Mapped(Ln(number.value), 1 / number.value);
}

template <class T>
T Abs(const T& number) {
  return number < 0 ? -number : number;
}

template <class T>
T Square(const T& number) {
  return number * number;
}

// The coefficients are those of 1, x, x^2 and so on.
template <class T, class... Higher>
T Horner(double x, const T& lowest, const Higher&... higher) {
  if constexpr (sizeof...(higher) == 0) {
    return lowest;
  } else {
    return x * Horner(x, higher...) + lowest;
  }
}

// height / (1 + growth), which tends to 0 where the growth has overflowed.
template <class T>
T OverOnePlus(const T& height, const T& growth) {
  return Overflowed(growth) ? T(0) : height / (1 + growth);
}

// For the value, an amplitude of 0 hides a term even where that is undefined. The derivative by
// the amplitude is the term itself, so there it cannot.
template <class T>
T Scaled(const T& amplitude, const T& term) {
  return !kDerives<T> && amplitude == 0 ? T(0) : amplitude * term;
}

// A value that has no derivatives by the given parameters.
template <class T, class... Parameters>
T WithoutDerivatives(T number, [[maybe_unused]] const Parameters&... parameters) {
  if constexpr (kDerives<T>) {
    for (std::size_t i = 0; i < number.slopes.size(); ++i) {
      if (((parameters.slopes[i] != 0) || ...)) number.slopes[i] = kUndefined;
    }
  }
  return number;
}

}  // namespace kavolt::fitfuncs
