// The curves, bands and matrices that scripts ask for: each readies the fit, then has it drawn.
#pragma once

#include <string_view>

#include "fit/engine/output/curve_datasets.h"
#include "fit/engine/output/curves.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Begins a session if there is none, and computes the band factor at the level for that kind.
FitError PrepareBands(FitObject& fit, CurveKind kind);

FitError MakeCurvesByKind(FitObject& fit, CurveRecipe recipe, std::string_view name);

// MAKE and MAKECURVE: a letter, optionally followed by an x mode and a name for the fit curve.
FitError MakeCurveCommand(FitObject& fit, bool allDependents, std::string_view arguments);

// Opens a matrix window with a row and a column for each parameter, and fills it.
FitError ShowVarCovMatrix(FitObject& fit, std::string_view windowName);

}  // namespace kavolt::fit
