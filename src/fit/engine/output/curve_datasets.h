// Names and creates the datasets of curves that scripts ask for, and has them filled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fit/engine/fit_object.h"
#include "fit/engine/output/curves.h"

namespace kavolt::fit {

// Replaces the contents of a dataset of that name. Null if there are no rows or the host refuses.
DatasetHandle CreateFitOutputDataset(const FitObject& fit, const std::string& name, RowRange rows,
                                     DatasetHandle x = nullptr);

// The name, followed by the dependent's number if the fit has several.
std::string FormatIndexedName(const FitObject& fit, std::string name, int dependent);

// The function at the data's own x values, and each of its peaks, for as long as a session lasts.
std::string NameOfCurveOnData(const FitObject& fit, int dependent);
bool CreateCurveOnData(FitObject& fit, int dependent);

// Begins a session if there is none, and computes the band factor at the level for that kind.
FitError PrepareBands(FitObject& fit, CurveKind kind);

// The ways in which the host can ask for a curve.
enum class CurveRecipe : std::int32_t {
  OnData,
  SuffixedOnData,   // <data>.FIT at the data's x
  BesideData,       // two new columns of the data's worksheet
  Named,            // of the first dependent, at the data's x
  NumberedFirst,    // <function>1_B, of the first dependent
  SuffixedOnRange,  // <data>.FIT over the data's range
  Numbered,         // <function>1_A and <function>1_B
};
FitError MakeCurvesByKind(FitObject& fit, CurveRecipe recipe, std::string_view name);

// MAKE and MAKECURVE: a letter, optionally followed by an x mode and a name for the fit curve.
FitError MakeCurveCommand(FitObject& fit, bool allDependents, std::string_view arguments);

}  // namespace kavolt::fit
