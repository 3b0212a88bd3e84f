#include "value/element/complex_arithmetic.h"

#include <cmath>

#include "value/element/numeric.h"
#include "value/element/operators.h"

namespace kavolt::value {
namespace {

constexpr Complex kMissingComplex{kMissingValue, kMissingValue};

Complex Product(Complex a, Complex b) {
  return {b.re * a.re - b.im * a.im, b.re * a.im + b.im * a.re};
}

// The range of long double holds the square of any double, so only a part of the quotient itself
// can overflow.
Complex Quotient(Complex a, Complex b) {
  const long double re = b.re;
  const long double im = b.im;
  const long double norm = re * re + im * im;
  const auto part = [norm](long double numerator) {
    const bool fits = norm >= 1 || norm * kOverflowLimit<double> > std::abs(numerator);
    return fits ? static_cast<double>(numerator / norm) : kMissingValue;
  };
  return {part(im * a.im + re * a.re), part(re * a.im - im * a.re)};
}

Complex Power(Complex base, Complex exponent) {
  const auto routine = GetHostRoutine(abi::kComplexPower);
  if (routine == nullptr) return kMissingComplex;
  const std::complex<double> power = routine(base.re, base.im, exponent.re, exponent.im);
  return {power.real(), power.imag()};
}

}  // namespace

Complex CombineComplex(Complex target, Complex operand, OpCode code) {
  if (code == OpCode::Add || code == OpCode::Subtract || HasMissingPart(operand)) {
    ApplyOpToElement(target.re, operand.re, code);
    ApplyOpToElement(target.im, operand.im, code);
    return target;
  }
  if (HasMissingPart(target)) return kMissingComplex;
  if (code == OpCode::Multiply) return Product(target, operand);
  return code == OpCode::Divide ? Quotient(target, operand) : Power(target, operand);
}

}  // namespace kavolt::value
