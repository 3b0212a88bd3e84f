// The pages that edit the function's scripts: before fitting, while the parameters change during
// fitting, and after fitting with the outputs that the end of a session makes.
#pragma once

#include <memory>

#include "fit/pages/fitter_page.h"

namespace kavolt::fit {

enum ScriptPageControl : int {
  kBeforeFitScript = 1017,
  kBeforeFitEnabled = 1016,
  kDuringFitScript = 1009,
  kDuringFitEnabled = 24200,
  kDuringFitCompile = 1018,
  kDuringFitCheck = 1019,
  kAfterFitScript = 1205,
  kAfterFitEnabled = 1206,
  kGenerateFitCurve = 1201,
  kWriteToLog = 1202,
  kPasteToPlotBox = 1203,
  kCurvesForReplicas = 1204,
  kAfterUniformX = 1208,
  kAfterSameX = 1209,
};

// The page of PageCommand::BeforeFit, DuringFit or AfterFit.
PageMaking MakeScriptPage(PageCommand command, FitObject& fit);

}  // namespace kavolt::fit
