// The residuals of a fit, as a dataset of their own or in place.
#pragma once

#include <string_view>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// For both the function must have passed PrepareEvaluation.

// Creates <worksheet>_residue with the data less the function, and plots it.
FitError MakeResidualDataset(FitObject& fit, int dependent);

// Subtracts the function from a dataset in place, over the dependent's rows.
FitError SubtractFitFromDataset(FitObject& fit, int dependent, std::string_view name);

}  // namespace kavolt::fit
