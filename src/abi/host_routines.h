// The numeric routines that the core hands out by name. Matrices lie row by row, `stride` numbers
// from one row to the next.
#pragma once

#include <complex>
#include <cstdint>

namespace kavolt::abi {

// A name that knows the signature of its routine.
template <class Signature>
struct RoutineName {
  const char* text;
};

// What the routines that can fail answer.
inline constexpr std::int32_t kRoutineDone = 0;
inline constexpr std::int32_t kRoutineBadArgument = 11;
inline constexpr std::int32_t kRoutineSingular = 12;
inline constexpr std::int32_t kRoutineNoMemory = 13;

// Both parts are missing where the power is not finite.
inline constexpr RoutineName<std::complex<double>(double re, double im, double exponentRe,
                                                  double exponentIm)>
    kComplexPower{"complex_power"};

// Replaces A by the factors of PA = LU. Row i of A is row pivots[i] of PA. The determinant of A is
// mantissa * 2^exponent.
inline constexpr RoutineName<std::int32_t(std::int32_t order, double* matrix, std::int32_t stride,
                                          std::int32_t* pivots, double* mantissa,
                                          std::int32_t* exponent)>
    kLuFactor{"lu_factor"};

// Replaces B, of `order` rows and `count` columns, by the solution X of AX = B.
inline constexpr RoutineName<std::int32_t(
    std::int32_t order, std::int32_t count, const double* factors, std::int32_t stride,
    const std::int32_t* pivots, double* rightSides, std::int32_t rightStride)>
    kLuSolve{"lu_solve"};

// A bicubic spline. Its holder gives each pointer that is not null to kReleaseBlock.
struct SplineState {
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  double* xs = nullptr;
  double* ys = nullptr;
  double* nodes = nullptr;
};

// Fills an empty state. There are at least four xs and four ys, both rising; `z` holds the values
// column after column.
inline constexpr RoutineName<std::int32_t(std::int32_t columns, std::int32_t rows, const double* xs,
                                          const double* ys, const double* z, SplineState* state)>
    kSplineSetup{"spline_setup"};

inline constexpr RoutineName<std::int32_t(std::int32_t count, const double* xs, const double* ys,
                                          double* values, const SplineState* state)>
    kSplineEvaluate{"spline_evaluate"};

inline constexpr RoutineName<void(void* block)> kReleaseBlock{"release_block"};

}  // namespace kavolt::abi
