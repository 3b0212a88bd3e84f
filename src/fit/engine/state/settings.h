// The controls of the fitter, and the section of zave.ini that keeps them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fit/engine/library/keywords.h"

namespace kavolt::fit {

class FunctionLibrary;

struct FitSettings {
  // The minimisers.
  int maxIter = 0;
  double tolerance = 0.0005;
  double paraChange = 1;
  double singularCriterion = 1e-60;

  // Forward differences.
  double derivStep = 0.005;
  double minDerivStep = 5e-30;
  double maxDerivStep = 5e30;
  bool absoluteStep = false;

  double confLevel = 0.95;
  double predLevel = 0.95;
  int xPoints = 60;

  // Kept for scripts and for the fitter's windows.
  int step = 1;
  int noFitCurve = 0;
  int initNfitPts = 100;
  int hostValue = 0;
  Keyword enableToolBar = Keyword::Yes;
  Keyword basicFitter = Keyword::Yes;
  Keyword simulateOnPage = Keyword::Yes;

  // Whether the errors of weighted fits are scaled too. All fitters share it.
  static inline bool errorsWithChiSq = false;

  // The keys of zave.ini whose text did not read, with what their field held after the load: Save
  // leaves such a text as it was stored until the field is given another value.
  std::map<std::string_view, std::string> unread;

  // The library holds the rest of the section: the category and the defaults of the CONTROLS.
  void Load(FunctionLibrary& library);
  // None on success, else the words for why zave.ini was left as it was.
  std::optional<std::string> Save(FunctionLibrary& library);

  // The step of a forward difference at a parameter's value.
  double DerivativeStep(double value) const;

  // The same without the special step at zero, as the bands take it.
  double BoundedStep(double value) const;
};

}  // namespace kavolt::fit
