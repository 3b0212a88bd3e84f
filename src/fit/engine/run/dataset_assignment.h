// Binds the host's datasets to the records of the fit.
#pragma once

#include <string_view>

#include "fit/engine/state/dataset_names.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Which independent variable of the set takes the x values of a newly assigned dataset.
enum class TakeX : bool { FirstUnassigned, First };

// An empty name clears the record.
FitError AssignFitDataset(FitObject& fit, int dependent, std::string_view name, TakeX takeX);
FitError AssignIndependentDataset(FitObject& fit, int variable, std::string_view name);

// Assigns to the record that has the name of one of the function's variables.
FitError AssignDatasetByVariable(FitObject& fit, const std::string& variable,
                                 std::string_view name);

// Names the records, and assigns the datasets that the definition's variable lists give.
void AssignDatasetsFromFunction(FitObject& fit);

// Null for an empty name. An unknown name gives null too, and is an error.
FitError FindNamedDataset(FitObject& fit, std::string_view name, DatasetHandle& dataset);

}  // namespace kavolt::fit
