// The records of the requests through which the fitter runs its users' formulas.
#pragma once

#include <cstdint>

#include "abi/host.h"

namespace kavolt::abi {

inline constexpr double kPlainVariable = 1;
inline constexpr double kParameterLink = 4;

struct VariableSetting {
  double value;
  double kind = kPlainVariable;
  // For a link: the parameter's number and its place. Until Request::UnlinkVariable, reading the
  // variable reads that place and assigning to it writes there.
  double parameter = 0;
  double* place = nullptr;
  Word found = 0;  // the core's note, which spares it the search when the record is sent again
};

// The caller keeps the record between requests, so that the text is compiled only once.
struct PreparedText {
  const char* text;
  Word compiled = 0;  // the core's note of what it made of the text; 0 whenever the text is new
  // The core's answer, once it has evaluated the text: 1 where evaluating it reads nothing but
  // variables and changes nothing, so that what the caller writes meanwhile cannot reach it.
  std::int32_t readsOnlyVariables = 0;
};

// A formula that reads only variables, at many values of its one variable: each value as
// SetVariable of the value and then EvaluatePrepared would give it. Each shift gives the values
// once more with the parameter linked to `places[k]` read as `shiftedValues[k]`, as if that were
// written there, which it is not, for forward differences. The variable is left at the last value.
struct FormulaRun {
  VariableSetting* variable;  // as sent before, with the core's note of it
  const double* x;
  std::int32_t count;
  double* y;
  std::int32_t shifts = 0;
  const double* const* places = nullptr;
  const double* shiftedValues = nullptr;
  double* const* shiftedY = nullptr;
  // Where given, the rows are worked out in parts of `partRows` from the first, and each part is
  // handed to consume(consumer, first, count) on the thread that worked it out as soon as its
  // values are in place, while they are still in that thread's cache; a part whose evaluation
  // fails is not handed on. `consume` may read what the run shares and write only places of the
  // part's own, and calls nothing of the core.
  std::int32_t partRows = 0;
  void (*consume)(void* consumer, std::int32_t first, std::int32_t count) = nullptr;
  void* consumer = nullptr;
};

}  // namespace kavolt::abi
