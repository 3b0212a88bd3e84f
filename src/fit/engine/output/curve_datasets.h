// Names and creates the datasets of curves that scripts ask for, and has them filled.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fit/engine/output/curves.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Replaces the contents of a dataset of that name. Null if there are no rows or the host refuses.
DatasetHandle CreateFitOutputDataset(const FitObject& fit, const std::string& name, RowRange rows,
                                     DatasetHandle x = nullptr);

// The name, followed by the dependent's number if the fit has several.
std::string FormatIndexedName(const FitObject& fit, std::string name, int dependent);

// The function at the data's own x values, and each of its peaks, for as long as a session lasts.
std::string NameOfCurveOnData(const FitObject& fit, int dependent);
bool CreateCurveOnData(FitObject& fit, int dependent);

// For a dependent that has no datasets named for its band: columns beside its data.
void CreateBandDatasets(FitObject& fit, int dependent, CurveKind kind);

// The fit curve of the first dependent, in a dataset of that name, at the x mode given as a digit.
FitError CreateNamedCurve(FitObject& fit, std::string_view mode, const std::string& name);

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
bool IsCurveRecipe(CurveRecipe recipe);

// The function must have passed PrepareEvaluation.
FitError MakeCurvesByRecipe(FitObject& fit, CurveRecipe recipe, std::string_view name);

}  // namespace kavolt::fit
