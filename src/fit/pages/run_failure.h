// What a fit started from a window tells the person when it cannot be run.
#pragma once

#include <optional>
#include <string>

#include "fit/engine/state/fit_error.h"
#include "platform/forms/presenter.h"

namespace kavolt::fit {

struct FitObject;

// Whether a run that ended so came to the chi-square the window would show: it did when it
// succeeded, was stopped, or only warned, and when it completed a round before it failed.
bool ReachedChiSquare(FitError result, int rounds);

// The words of a failure, with the names or text that the engine gave for it; none for success, a
// stop or a warning that the window states itself.
std::optional<std::string> FailureWords(const FitObject& fit, FitError result);

// The failure as a script sees it (ERR), and in a message on the screen unless the fitter's
// messages are silenced.
void ReportRunFailure(FitObject& fit, FitError result, platform::forms::FormHost& host);

}  // namespace kavolt::fit
