// Lays the parameters and the dataset records out for the current function.
#pragma once

#include <cstdint>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

enum class Rebind : std::uint8_t {
  NewFunction,        // the parameters start from the definition's lists
  ChangedDefinition,  // they keep their values by number
  ChangedLayout,      // of duplicates or sharing: they keep their values by slot
};

// Each of these ends the session first, without its after-fit actions. A layout with more than
// kMaxParameters is refused.
FitError BindFitFunction(FitObject& fit, Rebind kind);
FitError SetFitSetCount(FitObject& fit, int count);
FitError SetDuplicateCount(FitObject& fit, int count);
FitError ShareAcrossSets(FitObject& fit, int parameter, bool shared);

// Makes the parameters variables of the core, for scripts to read and write.
void PublishParameters(FitObject& fit);

// Ends that. The variables stay, as plain ones, if the function says "Keep Parameters".
void SetParameterVariables(FitObject& fit);

// 0 if the current function can be fitted; else 1, or the NameFault. The fault is printed.
int CheckFitFunction(const FitObject& fit);

// CheckFitFunction, and with it the check that the fit's datasets exist, as errors with words.
FitError RequireFunction(FitObject& fit);
FitError RequireFunctionAndData(FitObject& fit);

FitError RunParameterInitialization(FitObject& fit);

}  // namespace kavolt::fit
