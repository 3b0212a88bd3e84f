// A fitting session lasts from the first iteration on some function and data to their report.
#pragma once

#include <cstdint>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// The after-fit actions. Each also needs its control in the function's definition.
using Actions = std::uint32_t;
inline constexpr Actions kNoActions = 0;
inline constexpr Actions kMakeCurves = 1;
inline constexpr Actions kDeletePeaks = 2;  // those made during the fit
inline constexpr Actions kPasteToPlot = 4;
inline constexpr Actions kPasteToLog = 8;
inline constexpr Actions kMakeResiduals = 16;
inline constexpr Actions kAllActions = 31;

enum class Scripts : bool { Skip, Run };

// Does nothing in a session. With scripts, initialises the parameters as the definition says and
// draws the function at their values.
FitError BeginFitSession(FitObject& fit, Scripts scripts);

// Does nothing outside a session. The session ends even if an action fails.
FitError EndFitSession(FitObject& fit, Actions actions);

// Goes on after an action that fails, and returns the first failure.
FitError RunAfterFitOutputs(FitObject& fit, Actions actions);

// Ends the session and forgets the datasets.
void CleanUpFitData(FitObject& fit);

}  // namespace kavolt::fit
