#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Minimises a prepared fit by the downhill simplex method of Nelder and Mead, with at most about
// MAXITER evaluations. Even after a failure the parameters are those of the best vertex.
FitError RunSimplex(FitObject& fit);

}  // namespace kavolt::fit
