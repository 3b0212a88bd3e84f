#include "fit/engine/run/function_binding.h"

#include <fmt/core.h>

#include <algorithm>

#include "coreutil/number_text.h"
#include "fit/engine/library/binding.h"
#include "fit/engine/library/definition_checks.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/run/dataset_assignment.h"
#include "fit/engine/run/session.h"
#include "fit/engine/state/bound_code.h"
#include "platform/text.h"

namespace kavolt::fit {
namespace {

ParameterShape ShapeOf(const FitFuncDef& function, int copies, int sets) {
  ParameterShape shape{.declared = std::max<int>(function.nParaDef, 0), .sets = sets};
  if (function.dupOffset >= 1 && function.dupOffset <= shape.declared && function.dupUnit > 0) {
    shape.blockStart = function.dupOffset - 1;
    shape.blockSize = std::min<int>(function.dupUnit, shape.declared - shape.blockStart);
    shape.copies = std::max(copies, 0);
  }
  return shape;
}

FitError CheckRoom(FitObject& fit, const ParameterShape& shape) {
  if (shape.copies < kMaxParameters && fit.parameters.TotalCountFor(shape) <= kMaxParameters) {
    return FitError::None;
  }
  return fit.errors.Fail(fmt::format("A fit can have at most {} parameters.", kMaxParameters));
}

// An item of the definition's lists, such as "1.5(V)" or "0 (X, On)".
struct ParameterEntry {
  double value = kMissingValue;
  bool hasLetter = false;
  bool isOn = false;
};

ParameterEntry ParseParameterEntry(const HostLink& host, std::string item, char letter) {
  std::ranges::replace_if(
      item, [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
  std::vector<std::string_view> tokens = SplitTokens(item, " \t");
  tokens.resize(3);
  return {
      .value = tokens[0] == coreutil::kMissingText
                   ? kMissingValue
                   : host.Evaluate(tokens[0]).value_or(kMissingValue),
      .hasLetter = !tokens[1].empty() && platform::ToUpper(tokens[1].front()) == letter,
      .isOn = platform::EqualsNoCase(tokens[2], LoadLocalizedString(StringId::On)),
  };
}

void ApplyParameterLists(FitObject& fit, const FitFuncDef& function) {
  Parameters& parameters = fit.parameters;
  const auto forEachItem = [&](std::string_view list, auto apply) {
    const std::vector<std::string_view> items = SplitTokens(list, ",");
    const int count = std::min<int>(std::ssize(items), function.nParaDef);
    for (int i = 0; i < count; ++i) apply(i, std::string(items[i]));
  };
  const auto readBound = [&](const std::string& item) {
    const ParameterEntry entry = ParseParameterEntry(fit.host, item, 'X');
    return Bound{entry.value, entry.hasLetter, entry.isOn && !IsMissing(entry.value)};
  };

  forEachItem(function.initialValues, [&](int i, const std::string& item) {
    const ParameterEntry entry = ParseParameterEntry(fit.host, item, 'V');
    parameters.Values()[i] = entry.value;
    parameters[i].varies = entry.hasLetter;
  });
  forEachItem(function.lowerBounds,
              [&](int i, const std::string& item) { parameters[i].lower = readBound(item); });
  forEachItem(function.upperBounds,
              [&](int i, const std::string& item) { parameters[i].upper = readBound(item); });
  forEachItem(function.significantDigits, [&](int i, const std::string& item) {
    parameters[i].digits = std::max<int>(ParseOrdinal(platform::Trim(item)), 0);
  });

  // A parameter without a value takes that of the variable of its name, if there is one.
  const std::vector<std::string> names = function.ParameterNames();
  for (int i = 0; i < function.nParaDef; ++i) {
    double& value = parameters.Values()[i];
    if (IsMissing(value)) fit.host.Send(abi::Request::GetVariable, names[i].c_str(), &value);
  }
  parameters.CopyToReplicaParameters();
}

void Unbind(FitObject& fit) {
  EndFitSession(fit, kNoActions);
  SetParameterVariables(fit);
  fit.parameters.Clear();
  fit.bound.reset();
}

// The dataset records outlive a change of function if it has the same numbers of variables.
FitError Bind(FitObject& fit, Rebind kind, int sets) {
  FitFuncDef& function = *fit.Function();
  const int variables = std::clamp<int>(function.numIndep, 1, kMaxVariables);
  const int dependents = std::clamp<int>(function.numDepend, 1, kMaxVariables);
  const bool recordsFit =
      variables == fit.data.VariablesPerSet() && dependents == fit.data.DependentsPerSet();
  const bool startsAfresh = kind == Rebind::NewFunction && !recordsFit;
  if (startsAfresh || (kind == Rebind::ChangedDefinition && dependents > 1)) sets = 1;

  const ParameterShape shape = ShapeOf(function, function.nDup, sets);
  if (const FitError error = CheckRoom(fit, shape); error != FitError::None) return error;

  EndFitSession(fit, kNoActions);
  SetParameterVariables(fit);
  fit.bound = fit.library.ShareCurrent();
  if (startsAfresh) fit.data = {};
  fit.data.Reshape(sets, variables, dependents, fit.DefaultGrid());
  for (Dependent& dependent : fit.data.dependents) {
    dependent.curveSpacing = function.controls[Keyword::CurveSpacing].value;
  }
  if (kind != Rebind::ChangedLayout) AssignDatasetsFromFunction(fit);

  using enum Parameters::Carry;
  fit.parameters.Arrange(shape, function.ParameterNames(),
                         kind == Rebind::NewFunction     ? Nothing
                         : kind == Rebind::ChangedLayout ? BySlot
                                                         : ByIndex);
  if (kind == Rebind::NewFunction) ApplyParameterLists(fit, function);
  PublishParameters(fit);
  fit.constraints.Reset();
  fit.code.Prepare(function);
  return FitError::None;
}

FitError ChangeLayout(FitObject& fit, int sets) {
  if (fit.bound == nullptr || fit.bound.get() != fit.Function()) return RequireFunction(fit);
  return Bind(fit, Rebind::ChangedLayout, sets);
}

std::string_view FaultOf(const FitObject& fit) {
  const FitFuncDef* function = fit.Function();
  if (function == nullptr) return "NULL curFuncPtr";
  if (function->nParaDef <= 0) return "curFuncPtr->nParaDef <= 0";
  if (function->numDepend <= 0) return "curFuncPtr->numDepend <= 0";
  if (function->numIndep <= 0) return "curFuncPtr->numIndep <= 0";
  if (!function->IsUserDefined()) {
    if (!function->binding.HasEntry()) return "!lpFO->curFuncPtr->func";
    if (function->binding.library == nullptr) return "!lpFO->curFuncPtr->hDllLib";
  }
  const bool isLaidOut = function == fit.bound.get() &&
                         function->nParaDef == fit.parameters.Shape().declared &&
                         function->numIndep == fit.data.VariablesPerSet() &&
                         function->numDepend == fit.data.DependentsPerSet();
  return isLaidOut ? "" : "The function is not bound.";
}

}  // namespace

FitError BindFitFunction(FitObject& fit, Rebind kind) {
  const int sets = std::max(fit.data.SetCount(), 1);
  if (kind == Rebind::ChangedLayout) return ChangeLayout(fit, sets);

  FitError error = FitError::None;
  if (FitFuncDef* function = fit.Function()) {
    error = LoadFitFuncLibrary(fit.host, *function) ? Bind(fit, kind, sets) : FitError::Failed;
    if (error == FitError::None) return error;
  }
  Unbind(fit);
  return error;
}

FitError SetFitSetCount(FitObject& fit, int count) {
  if (count >= 1 && count <= kMaxFitSets) return ChangeLayout(fit, count);
  return fit.errors.Fail(fmt::format("There must be 1 to {} fit sets.", kMaxFitSets));
}

FitError SetDuplicateCount(FitObject& fit, int count) {
  FitFuncDef& function = *fit.Function();
  const ParameterShape shape = ShapeOf(function, count, std::max(fit.data.SetCount(), 1));
  if (count < 0) return fit.errors.Fail("The number of replicas cannot be negative.");
  if (count > shape.copies) return fit.errors.Fail("The function has no parameters to replicate.");
  if (const FitError error = CheckRoom(fit, shape); error != FitError::None) return error;
  function.nDup = static_cast<std::int16_t>(count);
  return ChangeLayout(fit, shape.sets);
}

FitError ShareAcrossSets(FitObject& fit, int parameter, bool shared) {
  Parameters::Sharing& sharing = fit.parameters.sharedAcrossSets;
  if (sharing[parameter] == shared) return FitError::None;
  sharing[parameter] = shared;
  if (fit.data.SetCount() <= 1) return FitError::None;
  const FitError error = ChangeLayout(fit, fit.data.SetCount());
  if (error != FitError::None) sharing[parameter] = !shared;
  return error;
}

void PublishParameters(FitObject& fit) {
  std::vector<double*> places;
  for (double& value : fit.parameters.Values()) places.push_back(&value);
  fit.code.PublishParameters(fit.parameters.Names(), std::move(places));
}

void SetParameterVariables(FitObject& fit) {
  fit.code.UnpublishParameters(fit.bound != nullptr && fit.bound->IsYes(Keyword::KeepParameters));
}

int CheckFitFunction(const FitObject& fit) {
  if (const std::string_view fault = FaultOf(fit); !fault.empty()) {
    fit.host.PrintLine(fault);
    return 1;
  }
  const NameFault fault = CheckVariableNames(fit.host, *fit.Function());
  if (fault != NameFault::None) fit.host.PrintLine("is_var_name_bad ");
  return static_cast<int>(fault);
}

FitError RequireFunction(FitObject& fit) {
  const int fault = CheckFitFunction(fit);
  if (fault == 0) return FitError::None;
  return fit.errors.Fail(std::string(LoadLocalizedString(MessageFor(NameFault{fault}))));
}

FitError RequireFunctionAndData(FitObject& fit) {
  const FitError error = RequireFunction(fit);
  if (error != FitError::None || fit.data.ValidateFitDatasets(fit.host)) return error;
  return fit.errors.Fail(std::string(LoadLocalizedString(StringId::NoFitDataset)));
}

FitError RunParameterInitialization(FitObject& fit) {
  if (fit.bound == nullptr) return RequireFunction(fit);
  fit.statistics.stale = true;
  return fit.code.RunParameterInitialization(*fit.bound, DescribeFitSets(fit));
}

}  // namespace kavolt::fit
