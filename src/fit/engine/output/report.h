// The results of a fit as a text, and as a matrix.
#pragma once

#include <string>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

enum class ReportTarget : bool { Log, Plot };

// The fit must have a current function.
void WriteFitReport(FitObject& fit, ReportTarget target);

// Writes into the dataset that COVAR names. The rows and columns of fixed parameters are missing.
FitError FillVarCovMatrix(FitObject& fit);

}  // namespace kavolt::fit
