// Fills the output curves that the dependent records hold, at the x values of the present x mode,
// and plots them.
#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Scripts name the kinds by these letters.
enum class CurveKind : char { Fit = 'F', OnData = 'S', Confidence = 'C', Prediction = 'P' };

// What a band's datasets receive: its two edges, or in the lower one its half-width.
enum class BandForm : bool { HalfWidth, Edges };

inline constexpr int kAllDependents = -1;

// The function must have passed PrepareEvaluation, and for a band PrepareBandFactor. A point where
// the function fails is missing.
FitError MakeOutputCurves(FitObject& fit, int dependent, CurveKind kind,
                          BandForm form = BandForm::Edges);

// Whether a dependent has a dataset for that kind of curve.
bool HasCurve(const FitObject& fit, int dependent, CurveKind kind);

// The number of points of a curve on the variables' grids.
int CurvePointCount(FitObject& fit, int dependent);

// Plots the curves on the data, and their peaks, over the rows of the data.
void AttachCurvesToLayer(FitObject& fit);

}  // namespace kavolt::fit
