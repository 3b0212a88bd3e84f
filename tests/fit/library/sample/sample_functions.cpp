// A user's library, with an entry of each kind that the fitter can bind.

#include <string_view>

#include "abi/fit_function.h"
#include "abi/script_object.h"

using namespace kavolt::abi;

KAVOLT_EXPORT std::int32_t Scale(std::int32_t flags, HostCallback, std::int16_t, std::int32_t,
                                 std::int32_t, const double* p, const double* constants,
                                 const double* x, double* y, double*) {
  if (flags == kFitValue) y[1] = p[1] * x[1] + constants[1];
  return 0;
}

KAVOLT_EXPORT std::int32_t Ordinal12(Word, void* block, std::int16_t count, const double* p,
                                     HostCallback) {
  if (count > 0) static_cast<OrdinalPoint*>(block)->value *= 2 * p[0];
  return 0;
}

KAVOLT_EXPORT std::int32_t ReadOldFunctionFile(Word, Word, const char* path, Word, Word) {
  return std::string_view(path) == "old/bad.f" ? -1 : 0;
}
