// How the fitter calls a fitting function that lives in a library.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

// The bits of a call's `flags`. The fitter sets one at a time.
inline constexpr std::int32_t kFitQuery = 1;        // answer 1 if kFitDerivatives is served
inline constexpr std::int32_t kFitValue = 2;        // compute y
inline constexpr std::int32_t kFitDerivatives = 4;  // compute y and dydp

inline constexpr std::int32_t kFitServed = 0;
inline constexpr std::int32_t kFitFailed = 1;  // y[1] then holds the missing value

// All arrays count from 1; element 0 is never touched. `p` and `dydp` hold `parameterCount`
// values, replicas included. y[1] is the value; a function with replicable peaks also stores its
// k-th peak alone in y[1 + k].
using FitFunction = std::int32_t(std::int32_t flags, HostCallback callback,
                                 std::int16_t parameterCount, std::int32_t row,
                                 std::int32_t reserved, const double* p, const double* constants,
                                 const double* x, double* y, double* dydp);

// The export of a group library that finds a function by name, without regard to case, and gives
// its counts through the pointers that are not null. Null if there is no such function.
using GetFuncEntry = FitFunction*(const char* name, std::int16_t* independentCount,
                                  std::int16_t* dependentCount, std::int16_t* parameterCount,
                                  std::int16_t* constantCount);
inline constexpr char kGetFuncName[] = "Get_Func";

// A group library may also serve a function for many points at once, with one independent and
// one dependent variable and without the peaks alone: `p` counts from 1 as above, the value at x[i]
// goes to y[i], and with kFitDerivatives its derivative by p[1 + k] to dydp[k * points + i].
// failed[i] becomes 1 where the point fails as a call of the function alone would, else 0. It
// reads nothing but its arguments and calls nothing of the host, so that the points may lie in
// the host's own memory meanwhile.
using FitBlockFunction = void(std::int32_t flags, std::int16_t parameterCount, const double* p,
                              std::int32_t points, const double* x, double* y, double* dydp,
                              std::uint8_t* failed);

// The export that finds that form by name, as Get_Func does; null for a function without one.
using GetBlockEntry = FitBlockFunction*(const char* name);
inline constexpr char kGetBlockName[] = "Get_Block";

// Definitions name the built-in group by the first name; the fitter asks the core for the second.
inline constexpr char kBuiltInGroupName[] = "fitfuncs";
inline constexpr char kGroupLibraryName[] = "fitlib60";

// The older convention, for functions that a definition names by number. Function 12 of a library
// is its export "Ordinal12". `p` counts from 0, and `block` is one of the two records below. The
// first call, with a count of 0, lets the function prepare itself. Answers 0 for success.
using OrdinalFitFunction = std::int32_t(Word context, void* block, std::int16_t parameterCount,
                                        const double* p, HostCallback callback);
inline constexpr char kOrdinalPrefix[] = "Ordinal";

// For one independent and one dependent variable.
struct OrdinalPoint {
  double value;  // x on entry, y on return
  double row;
};

// For any other counts. The arrays count from 1.
struct OrdinalRow {
  std::int32_t row;
  const DatasetHandle* independentDatasets;
  Word reserved;
  const double* x;
  double* y;
};

}  // namespace kavolt::abi
