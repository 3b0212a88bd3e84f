// Forward differentiation: a formula written once gives its value for doubles, and its exact
// partial derivatives as well for dual numbers.
#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <type_traits>

namespace kavolt::fitfuncs {

// `value` goes through the same operations as a plain double would, so the two agree to the bit.
template <std::size_t N>
struct Dual {
  Dual(double constant = 0) : value(constant) {}  // NOLINT(google-explicit-constructor)

  static Dual Variable(double value, std::size_t index) {
    Dual variable(value);
    variable.slopes[index] = 1;
    return variable;
  }

  // The number with that value whose slopes are `factor` times these.
  Dual Mapped(double result, double factor) const {
    Dual mapped(result);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) mapped.slopes[i] = factor * slopes[i];
    return mapped;
  }

  // The number with that value whose slopes are p times those of a plus q times those of b.
  static Dual Combined(double result, double p, const Dual& a, double q, const Dual& b) {
    Dual combined(result);
#pragma GCC unroll 8
    for (std::size_t i = 0; i < N; ++i) combined.slopes[i] = p * a.slopes[i] + q * b.slopes[i];
    return combined;
  }

  Dual operator-() const { return Mapped(-value, -1); }

  friend Dual operator+(const Dual& a, const Dual& b) {
    return Combined(a.value + b.value, 1, a, 1, b);
  }
  friend Dual operator-(const Dual& a, const Dual& b) {
    return Combined(a.value - b.value, 1, a, -1, b);
  }
  friend Dual operator*(const Dual& a, const Dual& b) {
    return Combined(a.value * b.value, b.value, a, a.value, b);
  }
  friend Dual operator/(const Dual& a, const Dual& b) {
    const double quotient = a.value / b.value;
    const double inverse = 1 / b.value;
    return Combined(quotient, inverse, a, -quotient * inverse, b);
  }

  friend Dual operator+(const Dual& a, double b) { return a.Mapped(a.value + b, 1); }
  friend Dual operator+(double a, const Dual& b) { return b + a; }
  friend Dual operator-(const Dual& a, double b) { return a.Mapped(a.value - b, 1); }
  friend Dual operator-(double a, const Dual& b) { return b.Mapped(a - b.value, -1); }
  friend Dual operator*(const Dual& a, double b) { return a.Mapped(a.value * b, b); }
  friend Dual operator*(double a, const Dual& b) { return b * a; }
  friend Dual operator/(const Dual& a, double b) { return a.Mapped(a.value / b, 1 / b); }
  friend Dual operator/(double a, const Dual& b) {
    const double inverse = 1 / b.value;
    const double quotient = a / b.value;  // the same division as for a double
    return b.Mapped(quotient, -quotient * inverse);
  }

  friend std::partial_ordering operator<=>(const Dual& a, const Dual& b) {
    return a.value <=> b.value;
  }
  friend bool operator==(const Dual& a, const Dual& b) { return a.value == b.value; }

  double value;
  std::array<double, N> slopes{};
};

// True in the step that computes derivatives, whose domain is narrower for some functions.
template <class T>
inline constexpr bool kDerives = !std::is_same_v<T, double>;

inline double ValueOf(double number) { return number; }

template <std::size_t N>
double ValueOf(const Dual<N>& number) {
  return number.value;
}

}  // namespace kavolt::fitfuncs
