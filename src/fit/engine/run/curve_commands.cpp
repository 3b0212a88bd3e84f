#include "fit/engine/run/curve_commands.h"

#include <fmt/core.h>

#include "fit/engine/output/curves.h"
#include "fit/engine/output/report.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/run/confidence_limits.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/iteration_driver.h"
#include "fit/engine/run/session.h"
#include "platform/scoped_value.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

using abi::Request;
using abi::WindowKind;

constexpr char kBandsOnly = 'B';
constexpr char kVarCov = 'V';

}  // namespace

FitError PrepareBands(FitObject& fit, CurveKind kind) {
  const platform::ScopedValue keptThroughSessionStart(fit.curves.xMode);
  FitError error = BeginFitSession(fit, Scripts::Skip);
  if (error == FitError::None) error = PrepareFit(fit);
  if (error != FitError::None) return error;
  const FitSettings& settings = fit.settings;
  return PrepareBandFactor(fit,
                           kind == CurveKind::Prediction ? settings.predLevel : settings.confLevel);
}

FitError MakeCurvesByKind(FitObject& fit, CurveRecipe recipe, std::string_view name) {
  if (!IsCurveRecipe(recipe)) return fit.errors.Fail("There is no such kind of curve.");
  FitError error = RequireFunctionAndData(fit);
  if (error == FitError::None) error = PrepareEvaluation(fit);
  return error != FitError::None ? error : MakeCurvesByRecipe(fit, recipe, name);
}

FitError MakeCurveCommand(FitObject& fit, bool allDependents, std::string_view text) {
  const std::vector<std::string> arguments = SplitArgs(fit.host, platform::ToUpper(text));
  const char letter = arguments.empty() ? '\0' : arguments[0].c_str()[0];
  const CurveKind kind{letter};
  const bool needsData = letter != '\0' && kind != CurveKind::Fit;
  FitError error = needsData ? RequireFunctionAndData(fit) : RequireFunction(fit);
  if (error == FitError::None) error = PrepareEvaluation(fit);
  if (error == FitError::None && arguments.size() >= 3) {
    error = CreateNamedCurve(fit, arguments[1], arguments[2]);
  }
  if (error != FitError::None || letter == '\0') return error;

  if (letter == kVarCov) {
    error = BeginFitSession(fit, Scripts::Skip);
    if (error == FitError::None) error = UpdateStatistics(fit);
    return error != FitError::None ? error : FillVarCovMatrix(fit);
  }
  const bool isBand = kind == CurveKind::Confidence || kind == CurveKind::Prediction;
  if (isBand || letter == kBandsOnly) {
    error = PrepareBands(fit, kind);
    if (error != FitError::None || letter == kBandsOnly) return error;
  } else if (kind != CurveKind::Fit) {
    return fit.errors.Fail("The kind of curve must be F, C, P, B or V.");
  }

  for (int i = 0; i < (allDependents ? fit.data.DependentCount() : 1); ++i) {
    if (isBand && allDependents && !HasCurve(fit, i, kind)) CreateBandDatasets(fit, i, kind);
    if (i == 0 && !HasCurve(fit, i, kind)) {
      return fit.errors.Fail("No dataset is named to receive the curve.");
    }
  }
  return allDependents ? MakeOutputCurves(fit, kAllDependents, kind, BandForm::Edges)
                       : MakeOutputCurves(fit, 0, kind, BandForm::HalfWidth);
}

FitError ShowVarCovMatrix(FitObject& fit, std::string_view windowName) {
  if (const FitError error = BeginFitSession(fit, Scripts::Skip); error != FitError::None)
    return error;
  char name[abi::kTextCapacity];
  platform::CopyText(windowName, name);
  fit.host.Send(Request::MakeWindowName, name, WindowKind::Matrix);
  fit.host.SetTextVariable(0, name);
  fit.host.RunScript("if(exist(%A)!=5){win -t matrix matrix %A;} else {win -a %A;};");
  fit.host.RunScript(fmt::format("matrix -ps dim {0} {0};", fit.parameters.Count()));
  fit.curves.varCov = fit.host.FindDataset(name);
  return FillVarCovMatrix(fit);
}

}  // namespace kavolt::fit
