// The curves that a finished fit leaves in the host's worksheets.
#pragma once

#include <string_view>

#include "fit/engine/output/curves.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Creates labelled columns for a fit curve and its peaks, or for the two edges of a band, and has
// MakeOutputCurves fill them. With the spacing "Same X as Fitting Data" they join the data's
// worksheet; otherwise they get a new one, with x columns of their own.
// While simulating, `simulatedName` takes the place of the data's name.
FitError MakeFitCurve(FitObject& fit, CurveKind kind, int dependent,
                      std::string_view simulatedName = {});

}  // namespace kavolt::fit
