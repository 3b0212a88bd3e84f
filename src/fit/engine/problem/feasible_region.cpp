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

// The rows that hold the parameters that the bounds moved from `projected` to `clamped` where the
// bounds put them, unless a row holds them already.
void HoldBounds(std::span<const double> projected, std::span<const double> clamped,
                std::vector<bool>& held, std::vector<Constraint>& rows) {
  const int count = static_cast<int>(clamped.size());
  for (int k = 0; k < count; ++k) {
    if (clamped[k] == projected[k] || held[k]) continue;
    held[k] = true;
    // Pushed up by a lower bound, the row reads -p <= -bound; pulled down, p <= bound.
    const double sense = clamped[k] > projected[k] ? -1 : 1;
    Constraint row{.coefficients = Vector(count),
                   .relation = Relation::LessOrEqual,
                   .bound = sense * clamped[k]};
    row.coefficients[k] = sense;
    rows.push_back(std::move(row));
  }
}

// The projection is made again from the trial with the bounds that the clamp met held as rows
// too, until the clamp has nothing left to undo. A point that still breaks a constraint then is no
// success.
FitError ConfineWithBounds(FitObject& fit, std::span<const double> trial,
                           std::span<const double> previous, const Matrix* metric) {
  std::vector<bool> held(trial.size());
  std::vector<Constraint> rows;
  for (;;) {
    const Vector projected = fit.parameters.VaryingValues();
    fit.parameters.ClampToBounds(previous);
    const std::size_t before = rows.size();
    HoldBounds(projected, fit.parameters.VaryingValues(), held, rows);
    if (rows.size() == before) break;
    fit.parameters.SetVaryingValues(trial);
    fit.constraints.HoldAlso(rows);
    const FitError error = Enforce(fit, metric);
    fit.constraints.Release();
    if (error != FitError::None) return error;
  }
  return fit.constraints.CheckConstraints(fit.parameters.VaryingValues());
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
  const Vector trial = fit.parameters.VaryingValues();
  const FitError error = Enforce(fit, metric);
  if (error != FitError::None) return error;
  if (fit.constraints.Effective().empty()) {
    fit.parameters.ClampToBounds(previous);
    return FitError::None;
  }
  return ConfineWithBounds(fit, trial, previous, metric);
}

}  // namespace kavolt::fit
