// The results of a fit as a text, and as a matrix.
#pragma once

#include <string>

#include "fit/engine/fit_object.h"

namespace kavolt::fit {

enum class ReportTarget : bool { Log, Plot };

// The fit must have a current function.
void WriteFitReport(FitObject& fit, ReportTarget target);

// Opens a matrix window with a row and a column for each parameter, and fills it.
FitError ShowVarCovMatrix(FitObject& fit, std::string_view windowName);

// Writes into the dataset that COVAR names. The rows and columns of fixed parameters are missing.
FitError FillVarCovMatrix(FitObject& fit);

}  // namespace kavolt::fit
