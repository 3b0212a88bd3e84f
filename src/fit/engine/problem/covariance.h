// The quantile that the parameters' confidence half-widths and the bands share; the errors and
// dependencies themselves are those of a fit's run (fit_run.h).
#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Student's t for a two-sided interval at the fit's degrees of freedom; missing if there are none.
double TwoSidedQuantile(const FitStatistics& statistics, double level);

}  // namespace kavolt::fit
