#include "fit/engine/problem/feasible_region.h"

namespace kavolt::fit {
namespace {

FitError ParseConstraintsOnce(FitObject& fit, std::string_view text) {
  if (fit.constraints.IsParsed()) return FitError::None;
  const auto evaluate = [&](std::string_view word) {
    const std::optional<double> value = fit.host.Evaluate(word);
    return value && !IsMissing(*value) ? value : std::nullopt;
  };
  fit.ShowStatus(abi::FitStatus::ParsingConstraints);
  ParsedConstraints parsed = ParseConstraints(text, fit.parameters.Names(), evaluate);
  fit.ShowStatus(abi::FitStatus::None);
  if (parsed.error != FitError::None) return fit.errors.With(parsed.error, parsed.word);
  fit.constraints.Assign(std::move(parsed.rows));
  return FitError::None;
}

FitError Enforce(FitObject& fit, const Matrix* metric) {
  if (fit.constraints.Effective().empty()) return FitError::None;
  Vector values = fit.parameters.VaryingValues();
  FitError error = FitError::None;
  if (metric != nullptr) error = fit.constraints.ProjectOntoConstraints(*metric, values);
  // A metric that is blind to the constrained parameters leaves the work to the plain one.
  if (error != FitError::None) values = fit.parameters.VaryingValues();
  error = fit.constraints.EnforceConstraints(values);
  fit.parameters.SetVaryingValues(values);
  return error;
}

}  // namespace

FitError PrepareConstraints(FitObject& fit) {
  fit.parameters.BuildVaryIndex();
  const FitFuncDef& function = *fit.bound;
  if (function.useConstraints == Keyword::Off || function.constraints.empty()) {
    fit.constraints.Reset();
    return FitError::None;
  }
  const FitError error = ParseConstraintsOnce(fit, function.constraints);
  if (error != FitError::None) return error;
  return fit.constraints.ReduceConstraints(fit.parameters.Values(), fit.parameters.Varying());
}

FitError ApplyBoundsAndConstraints(FitObject& fit) {
  fit.parameters.ClampToBounds(fit.parameters.VaryingValues());
  return Enforce(fit, nullptr);
}

FitError ConfineStep(FitObject& fit, std::span<const double> previous, const Matrix* metric) {
  const FitError error = Enforce(fit, metric);
  if (error == FitError::None) fit.parameters.ClampToBounds(previous);
  return error;
}

}  // namespace kavolt::fit
