// Chooses the datasets to fit from the host's active window: a worksheet's selected columns, or the
// plots of a graph.
#pragma once

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

enum class Questions : bool { Skip, Ask };

// `page` is the fitter's present page, and becomes the one to show next. False if the fit cannot
// go on as things are.
bool SelectFitDatasets(FitObject& fit, Questions questions, Page& page);

}  // namespace kavolt::fit
