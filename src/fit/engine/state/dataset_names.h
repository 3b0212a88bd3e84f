// What the host calls the fit's datasets, and where they stand.
#pragma once

#include <string>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Empty for a dataset that does not exist.
std::string NameOf(const FitObject& fit, DatasetHandle dataset);

struct ColumnLocation {
  std::string sheet;  // empty outside the worksheets
  int column = 0;
};
ColumnLocation LocateColumn(const FitObject& fit, DatasetHandle dataset);

}  // namespace kavolt::fit
