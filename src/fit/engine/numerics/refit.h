// What the routines that refit lean on: the running of a fit lies above them, and its driver hands
// them these.
#pragma once

#include <functional>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

struct Refit {
  // Computes the statistics again if the parameters or the data have changed.
  std::function<FitError(FitObject&)> updateStatistics;
  // Up to `count` iterations from the present values, as a script's ITERATE would run them.
  std::function<FitError(FitObject&, double count)> iterate;
  // Checks the parameters and the data again, and prepares the constraints.
  std::function<FitError(FitObject&)> prepare;
};

}  // namespace kavolt::fit
