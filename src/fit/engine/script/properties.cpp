#include "fit/engine/script/properties.h"

#include "fit/engine/library/definition_checks.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/run/function_binding.h"
#include "fit/engine/run/function_selection.h"
#include "fit/engine/script/methods.h"

namespace kavolt::fit::member {
namespace {

void RenewCode(FitObject& fit) {
  fit.library.Compiler().ResetCompiledCode(*fit.Function(), CodeKind::Function);
  fit.code.Prepare(*fit.Function());
  fit.statistics.stale = true;
}

}  // namespace

FitError DerivStep(const MemberCall& call) {
  if (!call.fetches && call.Number() <= 0) return FitError::None;
  return call.Exchange(call.fit.settings.derivStep);
}

FitError ErrorsWithChiSquare(const MemberCall& call) {
  if (call.fetches) return call.Give(FitSettings::errorsWithChiSq);
  FitSettings::errorsWithChiSq = call.Number() > 0;
  return FitError::None;
}

FitError MessagePrompt(const MemberCall& call) { return call.Exchange(call.fit.errors.msgPrompt); }

FitError LastError(const MemberCall& call) { return call.Give(call.fit.errors.last); }

FitError SessionStatus(const MemberCall& call) { return call.Give(call.fit.session.active); }

FitError DegreesOfFreedom(const MemberCall& call) {
  return call.Give(call.fit.statistics.chiSquare.points - call.fit.parameters.VaryingCount());
}

FitError OpenPage(const MemberCall& call) { return call.Give(call.fit.ui->CurrentPage()); }

// Assigns both to the function and to the default for those that leave the control out.
FitError ExchangeControl(const MemberCall& call, Keyword key) {
  FitFuncDef* function = call.fit.Function();
  Keyword& standard = call.fit.library.controlDefaults[key];
  if (call.fetches)
    return call.Give(function != nullptr ? function->controls[key].value : standard);

  standard = Keyword{call.Integer()};
  if (key == Keyword::PasteToLog) standard = call.Number() != 0 ? Keyword::Yes : Keyword::No;
  if (function != nullptr) function->controls[key] = {standard};
  return FitError::None;
}

FitError FunctionName(const MemberCall& call) {
  if (call.fetches) return call.Give(call.fit.Function() != nullptr ? call.Function().name : "");
  const FitError error = SelectFunction(call.fit, call.Text());
  return error == FitError::NoSuchFunction ? FitError::UnknownFunction : error;
}

FitError Formula(const MemberCall& call) {
  FitFuncDef& function = call.Function();
  if (call.fetches) return call.Give(function.formula);
  if (!function.IsUserDefined()) {
    return call.fit.errors.Fail("Only the formula of a user-defined function can be changed.");
  }
  if (function.SetField(&FitFuncDef::formula, call.Text())) RenewCode(call.fit);
  return FitError::None;
}

FitError CompileSwitch(const MemberCall& call) {
  const FitError error = call.Exchange(call.Function().compile);
  if (!call.fetches) {
    FixCompileOptionForForm(call.fit.host, call.Function());
    RenewCode(call.fit);
  }
  return error;
}

FitError ReplicaCount(const MemberCall& call) {
  return call.fetches ? call.Give(call.Function().nDup)
                      : SetDuplicateCount(call.fit, call.Integer());
}

FitError IsBadFunction(const MemberCall& call) { return call.Give(CheckFitFunction(call.fit)); }

FitError ConstraintText(const MemberCall& call) {
  if (call.fetches) return call.Give(call.Function().constraints);
  call.Function().SetField(&FitFuncDef::constraints, TrimTrailingBlanks(call.Text()));
  call.fit.constraints.Reset();
  return FitError::None;
}

FitError ConstraintSwitch(const MemberCall& call) {
  FitFuncDef* function = call.fit.Function();
  if (function == nullptr) return FitError::None;
  if (call.fetches) return call.Give(function->useConstraints);
  function->useConstraints = call.Integer() != 0 ? Keyword::On : Keyword::Off;
  return FitError::None;
}

FitError ConstraintCount(const MemberCall& call) {
  const FitError error = PrepareSessionConstraints(call.fit);
  call.Give(error == FitError::None ? call.fit.constraints.Count() : 0);
  return error;
}

FitError EffectiveConstraintCount(const MemberCall& call) {
  const FitError error = PrepareSessionConstraints(call.fit);
  call.Give(error == FitError::None ? call.fit.constraints.Effective().size() : 0);
  return error;
}

FitError ParameterCount(const MemberCall& call) { return call.Give(call.fit.parameters.Count()); }

FitError VaryingCount(const MemberCall& call) {
  return call.Give(call.fit.parameters.VaryingCount());
}

FitError ParameterName(const MemberCall& call) {
  if (!call.fetches) return FitError::None;
  return call.Give(call.fit.parameters.Has(call.Index()) ? call.TheParameter().name : "");
}

FitError ParameterValue(const MemberCall& call) {
  return call.Exchange(call.fit.parameters.Values()[call.Index()]);
}

FitError ParameterVaries(const MemberCall& call) {
  if (call.fetches) return call.Give(call.TheParameter().varies);
  call.TheParameter().varies = call.Number() != 0;
  call.fit.statistics.stale = true;
  return FitError::None;
}

// Only the parameters of the first fit set have the flag.
FitError ParameterShared(const MemberCall& call) {
  const Parameters& parameters = call.fit.parameters;
  const bool hasFlag = call.Index() < parameters.WorkingCount();
  if (call.fetches) {
    return call.Give(hasFlag ? parameters.sharedAcrossSets[call.Index()] : kMissingValue);
  }
  if (!hasFlag) return call.fit.errors.Fail("Only parameters of the first fit set can be shared.");
  return ShareAcrossSets(call.fit, call.Index(), call.Number() != 0);
}

FitError ExchangeDataset(const MemberCall& call, DatasetHandle& dataset) {
  if (call.fetches) return call.Give(NameOf(call.fit, dataset));
  return FindNamedDataset(call.fit, call.Text(), dataset);
}

FitError IndependentDataset(const MemberCall& call) {
  if (call.fetches) return ExchangeDataset(call, call.fit.data.variables[call.Index()].dataset);
  return AssignIndependentDataset(call.fit, call.Index(), call.Text());
}

FitError WeightDataset(const MemberCall& call) {
  if (!call.fetches) call.fit.statistics.stale = true;
  return ExchangeDataset(call, call.TheDependent().weights);
}

FitError WeightingType(const MemberCall& call) {
  if (call.fetches) return call.Give(call.TheDependent().weighting);
  if (call.Integer() < 0 || call.Integer() > static_cast<int>(Weighting::Direct)) {
    return call.fit.errors.Fail("The weighting type must be 0 to 4.");
  }
  call.fit.statistics.stale = true;
  return call.Exchange(call.TheDependent().weighting);
}

FitError DataStep(const MemberCall& call) {
  FitData& data = call.fit.data;
  int& step = data.sets[data.FitSetOfDataset(call.Index())].step;
  if (call.fetches) return call.Give(step);
  if (call.Integer() < 0) return call.fit.errors.Fail("The data step cannot be negative.");
  step = std::max(call.Integer(), 1);
  call.fit.statistics.stale = true;
  return FitError::None;
}

FitError DataSheetName(const MemberCall& call) {
  return call.Give(LocateColumn(call.fit, call.TheDependent().dataset).sheet);
}

FitError DataColumnNumber(const MemberCall& call) {
  return call.Give(LocateColumn(call.fit, call.TheDependent().dataset).column);
}

FitError DependentCount(const MemberCall& call) {
  return call.Give(call.fit.data.DependentCount());
}

FitError FitSetCount(const MemberCall& call) {
  return call.fetches ? call.Give(call.fit.data.SetCount())
                      : SetFitSetCount(call.fit, call.Integer());
}

FitError IsBadData(const MemberCall& call) {
  FitObject& fit = call.fit;
  return call.Give(CheckFitFunction(fit) != 0 || !fit.data.ValidateFitDatasets(fit.host));
}

Grid* IndexedGrid(const MemberCall& call) {
  std::vector<Independent>& variables = call.fit.data.variables;
  const bool exists = call.Index() >= 0 && call.Index() < std::ssize(variables);
  return exists ? &variables[call.Index()].grid : nullptr;
}

FitError CurveStep(const MemberCall& call) {
  if (!call.fetches && IndexedGrid(call) == nullptr) return FitError::None;
  return call.Exchange(call.fit.curves.xStep);
}

FitError CurvePoints(const MemberCall& call) {
  FitObject& fit = call.fit;
  const FitError error = call.Exchange(fit.settings.xPoints);
  Grid* grid = IndexedGrid(call);
  if (call.fetches || grid == nullptr) return error;
  grid->points = fit.settings.xPoints;
  fit.host.Send(abi::Request::PublishSetting, "FITNPTS", call.value);
  if (fit.data.VariablesPerSet() == 1 && call.Index() < fit.data.DependentCount()) {
    call.TheDependent().curvePoints = grid->points;
  }
  return error;
}

FitError CurveXMode(const MemberCall& call) {
  if (!call.fetches && call.Number() < 0) return FitError::None;
  return call.Exchange(call.fit.curves.xMode);
}

}  // namespace kavolt::fit::member
