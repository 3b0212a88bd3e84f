// Runs the code that the bound function's definition carries, on the fit's parameters and data.
#pragma once

#include <cstdint>
#include <vector>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// For each fit set, where its declared parameters are kept and which datasets it has.
std::vector<FunctionCode::FitSetData> DescribeFitSets(FitObject& fit);

// When the definition's ON PARAM CHANGE code runs.
enum class ChangeTiming : std::int16_t { Never, EachIteration, EachStep };
ChangeTiming ChangeTimingOf(const FitObject& fit);

// Runs that code if `now` is its time.
void RunOnParamChange(FitObject& fit, ChangeTiming now);

}  // namespace kavolt::fit
