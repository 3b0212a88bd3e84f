#include "core/routines/routines.h"

#include <cmath>
#include <cstdlib>

#include "abi/host_routines.h"
#include "abi/missing.h"
#include "core/routines/bicubic_spline.h"
#include "core/routines/lu.h"

namespace kavolt::core {
namespace {

using Complex = std::complex<double>;

// Repeated squaring keeps small whole powers exact, which the polar form does not: i^2 is -1.
Complex WholePower(Complex base, int exponent) {
  Complex power = 1;
  for (int bits = std::abs(exponent); bits != 0; bits /= 2, base *= base) {
    if (bits % 2 != 0) power *= base;
  }
  return exponent < 0 ? 1.0 / power : power;
}

Complex ComplexPower(double re, double im, double exponentRe, double exponentIm) {
  constexpr double kLargestWholePower = 64;
  const bool isWhole = exponentIm == 0 && exponentRe == std::trunc(exponentRe) &&
                       std::abs(exponentRe) <= kLargestWholePower;
  const Complex base(re, im);
  const Complex power = isWhole ? WholePower(base, static_cast<int>(exponentRe))
                                : std::pow(base, Complex(exponentRe, exponentIm));
  const bool isDefined =
      (base != 0.0 || exponentRe > 0 || isWhole) && std::isfinite(std::abs(power));
  return isDefined ? power : Complex(kMissingValue, kMissingValue);
}

void ReleaseBlock(void* block) { std::free(block); }

struct Routine {
  template <class Signature>
  Routine(abi::RoutineName<Signature> typedName, std::type_identity_t<Signature>* function)
      : name(typedName.text), address(reinterpret_cast<void*>(function)) {}

  std::string_view name;
  void* address;
};

}  // namespace

void* FindRoutine(std::string_view name) {
  static const Routine kRoutines[] = {
      {abi::kComplexPower, ComplexPower},
      {abi::kLuFactor, FactorLu},
      {abi::kLuSolve, SolveLu},
      {abi::kSplineSetup, SetUpSpline},
      {abi::kSplineEvaluate, EvaluateSpline},
      {abi::kReleaseBlock, ReleaseBlock},
  };
  for (const Routine& routine : kRoutines) {
    if (routine.name == name) return routine.address;
  }
  return nullptr;
}

}  // namespace kavolt::core
