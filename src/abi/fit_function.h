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
