#include "fit/engine/problem/fit_run.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "coreutil/distributions.h"
#include "coreutil/number_text.h"
#include "fit/engine/library/definition.h"
#include "fit/engine/library/lists.h"
#include "fit/engine/numerics/damped_system.h"
#include "fit/engine/numerics/levenberg_marquardt.h"
#include "fit/engine/numerics/simplex.h"
#include "fit/engine/problem/fit_problem.h"
#include "platform/integers.h"

namespace kavolt::fit {
namespace {

constexpr double kDependencyLimit = 1e-10;
// Beyond these the product of a curvature and its variance says nothing about dependency.
constexpr double kSmallestInflation = 1.7e-307;
constexpr double kLargestInflation = 1.7e307;

bool HasPoints(const FitData& data) {
  for (int i = 0; i < data.DependentCount(); ++i) {
    if (data.dependents[i].rows.Count() >= data.sets[data.FitSetOfDataset(i)].step) return true;
  }
  return false;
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

// Every parameter needs a value before the function is evaluated.
FitError CheckUninitializedParameters(FitObject& fit) {
  std::string names;
  for (int i = 0; i < fit.parameters.Count(); ++i) {
    if (!IsMissing(fit.parameters.Values()[i])) continue;
    names += (names.empty() ? "" : ", ") + fit.parameters[i].name;
  }
  return names.empty() ? FitError::None : fit.errors.With(FitError::Uninitialized, names);
}

}  // namespace

// The constants of a user's formula also become variables.
FitError ApplyFunctionConstants(FitObject& fit, FitFuncDef& function) {
  const std::string list = function.constants;
  const std::vector<std::string_view> items = ListItems(list);
  const int count = GetFitFuncConstCount(function);
  if (std::ssize(items) < count) {
    return fit.errors.Fail(fmt::format("The function needs {} constants.", count));
  }
  fit.constants.assign(1, 0);
  for (int i = 0; i < count; ++i) {
    const double value = fit.host.Evaluate(ItemValue(items[i])).value_or(kMissingValue);
    if (IsMissing(value)) {
      return fit.errors.Fail(fmt::format("The constant '{}' has no value.", ItemName(items[i])));
    }
    fit.constants.push_back(value);
    if (function.IsUserDefined()) fit.host.RunScript(std::string(items[i]) + ';');
  }
  return FitError::None;
}

FitError PrepareEvaluation(FitObject& fit) {
  FitFuncDef& function = *fit.Function();
  FitError error = CheckUninitializedParameters(fit);
  if (error == FitError::None) error = ApplyFunctionConstants(fit, function);
  if (error != FitError::None || fit.code.Verify(function)) return error;
  return function.IsCompiled() ? FitError::CompileFailed : FitError::Failed;
}

std::optional<FitError> FitRun::Carry(RunRequest& request, ShowRun show) {
  if (const FitError error = Prepare(); error != FitError::None) return error;
  const bool runs = request.kind != RunKind::Simplex || request.count >= 1;
  show(fit_, runs && request.ShowsCurvesOnData());
  if (!runs) return std::nullopt;
  return Compute(request);
}

FitError FitRun::Compute(RunRequest& request) {
  FitSession& session = fit_.session;
  if (request.kind == RunKind::Statistics) {
    const FitError error = ComputeStatistics();
    if (error == FitError::None) session.fitDone = true;
    return error;
  }

  // On-param-change code may draw for itself, so a live run with it counts as a plain one.
  if (request.count >= 1 && request.kind == RunKind::Live &&
      ChangeTimingOf(fit_) != ChangeTiming::Never) {
    request.kind = RunKind::Iterate;
  }
  const bool onlyShows =
      request.kind == RunKind::Live && (request.count == 0 || request.count >= 1);
  if (!onlyShows) session.fitDone = true;

  statistics_.stale = true;
  if (request.kind == RunKind::Simplex) return MinimiseBySimplex();
  if (request.count == 0) return ComputeChiSquare(statistics_.chiSquare, LiveValues::Write);
  if (request.count < 1) return FitError::None;

  const int count = platform::SaturateTo<int>(request.count);
  fit_.ShowStatus(abi::FitStatus::Iterating, std::to_string(count));
  const FitError error = RunLevenbergMarquardt(count);
  fit_.ShowStatus(abi::FitStatus::None);
  return error;
}

FitError FitRun::Prepare() {
  iteration_.sincePreparation = iteration_.evaluations = 0;
  if (const FitError error = PrepareEvaluation(fit_); error != FitError::None) return error;
  data_.RefreshFitRanges(host_);
  if (!parameters_.BuildVaryIndex()) return FitError::AllFixed;
  if (!HasPoints(data_)) return FitError::TooFewPoints;
  return PrepareConstraints();
}

FitError FitRun::ParseConstraintsOnce(std::string_view text) {
  if (constraints_.IsParsed()) return FitError::None;
  const auto evaluate = [&](std::string_view word) {
    const std::optional<double> value = host_.Evaluate(word);
    return value && !IsMissing(*value) ? value : std::nullopt;
  };
  fit_.ShowStatus(abi::FitStatus::ParsingConstraints);
  ParsedConstraints parsed = ParseConstraints(text, parameters_.Names(), evaluate);
  fit_.ShowStatus(abi::FitStatus::None);
  if (parsed.error != FitError::None) return errors_.With(parsed.error, parsed.word);
  constraints_.Assign(std::move(parsed.rows));
  return FitError::None;
}

FitError FitRun::Enforce(const Matrix* metric) {
  if (constraints_.Effective().empty()) return FitError::None;
  Vector values = parameters_.VaryingValues();
  FitError error = FitError::None;
  if (metric != nullptr) error = constraints_.ProjectOntoConstraints(*metric, values);
  // A metric that is blind to the constrained parameters leaves the work to the plain one.
  if (error != FitError::None) values = parameters_.VaryingValues();
  error = constraints_.EnforceConstraints(values);
  parameters_.SetVaryingValues(values);
  return error;
}

// The projection is made again from the trial with the bounds that the clamp met held as rows
// too, until the clamp has nothing left to undo. A point that still breaks a constraint then is no
// success.
FitError FitRun::ConfineWithBounds(std::span<const double> trial, std::span<const double> previous,
                                   const Matrix* metric) {
  std::vector<bool> held(trial.size());
  std::vector<Constraint> rows;
  for (;;) {
    const Vector projected = parameters_.VaryingValues();
    parameters_.ClampToBounds(previous);
    const std::size_t before = rows.size();
    HoldBounds(projected, parameters_.VaryingValues(), held, rows);
    if (rows.size() == before) break;
    parameters_.SetVaryingValues(trial);
    constraints_.HoldAlso(rows);
    const FitError error = Enforce(metric);
    constraints_.Release();
    if (error != FitError::None) return error;
  }
  return constraints_.CheckConstraints(parameters_.VaryingValues());
}

FitError FitRun::PrepareConstraints() {
  parameters_.BuildVaryIndex();
  const FitFuncDef& function = *fit_.bound;
  if (function.useConstraints == Keyword::Off || function.constraints.empty()) {
    constraints_.Reset();
    return FitError::None;
  }
  const FitError error = ParseConstraintsOnce(function.constraints);
  if (error != FitError::None) return error;
  return constraints_.ReduceConstraints(parameters_.Values(), parameters_.Varying());
}

FitError FitRun::MakeFeasible() {
  parameters_.ClampToBounds(parameters_.VaryingValues());
  return Enforce(nullptr);
}

FitError FitRun::ConfineStep(std::span<const double> previous, const Matrix* metric) {
  const Vector trial = parameters_.VaryingValues();
  const FitError error = Enforce(metric);
  if (error != FitError::None) return error;
  if (constraints_.Effective().empty()) {
    parameters_.ClampToBounds(previous);
    return FitError::None;
  }
  return ConfineWithBounds(trial, previous, metric);
}

// Code that runs when the parameters change, and a curve that shows every pass, keep one pass for
// each purpose.
bool FitProblem::CanGatherWithTrials() const {
  const auto isShown = [](const Dependent& dependent) {
    return dependent.curves.onData != nullptr;
  };
  return fit_.bound->HasDerivatives() && ChangeTimingOf(fit_) == ChangeTiming::Never &&
         std::ranges::none_of(fit_.data.dependents, isShown);
}

void FitProblem::IterationDone(int number, FitError outcome, double mu) {
  fit_.errors.last = outcome;
  fit_.ShowStatus(abi::FitStatus::Damping,
                  fmt::format("{} at iteration {}", coreutil::FormatNumber(mu), number));
  RunOnParamChange(fit_, ChangeTiming::EachIteration);
}

MinimiserSettings FitRun::Settings() const {
  return {.tolerance = settings_.tolerance,
          .paraChange = settings_.paraChange,
          .maxIter = settings_.maxIter,
          .singularCriterion = settings_.singularCriterion};
}

FitError FitRun::RunLevenbergMarquardt(int iterations) {
  IterationState& state = iteration_;
  state.nIter = 0;
  if (settings_.maxIter == 0) return FitError::None;
  FitProblem problem(*this);
  Minimised result = MinimiseByLevenbergMarquardt(problem, Settings(), state, iterations);
  if (result.equations) StoreNormalEquations(std::move(*result.equations));
  if (result.countsIterations) fit_.session.iterTotal += state.nIter;
  if (result.error != FitError::None) return result.error;
  return ComputeErrors(DependencyCheck::Run);
}

FitError FitRun::RunSimplex() {
  FitProblem problem(*this);
  return fit::MinimiseBySimplex(problem, Settings(), iteration_);
}

FitError FitRun::MinimiseBySimplex() {
  const FitError error = RunSimplex();
  // Its rounds are the session's, as those of Levenberg-Marquardt are.
  fit_.session.iterTotal += iteration_.nIter;
  if (AccumulateNormalEquations() == FitError::None) ComputeErrors(DependencyCheck::Skip);
  return error;
}

FitError FitRun::ComputeStatistics() {
  const FitError error = AccumulateNormalEquations();
  return error != FitError::None ? error : InvertCurvature();
}

void FitRun::StoreNormalEquations(NormalEquations equations) {
  FitStatistics& statistics = statistics_;
  const int count = parameters_.VaryingCount();
  statistics.values.assign(parameters_.Values().begin(), parameters_.Values().end());
  statistics.varying = parameters_.Varying();
  statistics.alpha = std::move(equations.alpha);
  statistics.beta = std::move(equations.beta);
  statistics.varCov = Matrix(count, count);
  statistics.stale = true;  // until the covariance follows
  statistics.chiSquare = equations.chiSquare;
  if (const std::optional<double> determination = equations.determination) {
    statistics.cod = *determination;
    statistics.cor = statistics.cod > 0 ? std::sqrt(statistics.cod) : 0;
  }
}

FitError FitRun::AccumulateNormalEquations() {
  NormalEquations equations{.chiSquare = statistics_.chiSquare};
  fit_.ShowStatus(abi::FitStatus::NormalEquations, std::to_string(iteration_.sincePreparation));
  const FitError error = FormNormalEquations(equations);
  fit_.ShowStatus(abi::FitStatus::None);
  StoreNormalEquations(std::move(equations));
  return error;
}

// With weights the data's errors are known, and need not be estimated from the residuals.
bool FitRun::IsScaledByChiSquare(int parameter) const {
  if (FitSettings::errorsWithChiSq) return true;
  const auto isUnweighted = [](const Dependent& each) { return each.weighting == Weighting::None; };
  if (data_.SetCount() > 1 && parameter < parameters_.WorkingCount() &&
      parameters_.sharedAcrossSets[parameter]) {
    return std::ranges::any_of(data_.dependents, isUnweighted);
  }
  for (int set = 0; set < data_.SetCount(); ++set) {
    if (std::ranges::count(parameters_.MapOf(set), parameter) > 0) {
      return isUnweighted(data_.DependentsOf(set).front());
    }
  }
  return true;
}

// A fit in which no parameter has any influence stops only if the user can be told.
FitError FitRun::ReportNoCurvature() {
  if (errors_.msgPrompt == ErrorState::kSilent) return FitError::None;
  errors_.Show(host_, FitError::ZeroCurvature);
  return FitError::Failed;
}

FitError FitRun::ReportDecompositionFailure() {
  return errors_.Fail("The singular value decomposition of the normal equations failed.");
}

FitError FitRun::InvertCurvature() {
  FitStatistics& statistics = statistics_;
  for (int k = 0; k < statistics.varCov.Rows(); ++k) {
    std::ranges::fill(statistics.varCov.Row(k), kMissingValue);
  }
  if (HasNoCurvature(statistics.alpha)) {
    if (const FitError error = ReportNoCurvature(); error != FitError::None) return error;
  }

  const std::optional<int> useless = FindZeroDiagonal(statistics.alpha);
  std::optional<Matrix> inverse = useless ? std::nullopt : InvertByFullPivoting(statistics.alpha);
  if (!inverse) {
    inverse = SingularValuePseudoInverse(statistics.alpha, settings_.singularCriterion);
  }
  if (!inverse) return ReportDecompositionFailure();
  statistics.uninfluential.clear();
  if (useless) {
    statistics.uninfluential = parameters_[statistics.varying[*useless]].name;
    errors_.Show(host_, errors_.With(FitError::ZeroDiagonal, statistics.uninfluential));
  }
  statistics.varCov = std::move(*inverse);
  statistics.stale = false;
  return FitError::None;
}

// For the cosine c between two columns of the Jacobian, the measure is (1 - c^2) / (1 + c^2).
FitError FitRun::CheckMutualDependency() {
  const Matrix& alpha = statistics_.alpha;
  const auto nameOf = [&](int k) { return parameters_[statistics_.varying[k]].name; };
  double smallest = kDependencyLimit;
  std::string names;
  for (int k = 0; k < alpha.Rows(); ++k) {
    for (int l = k + 1; l < alpha.Rows(); ++l) {
      const double diagonal = alpha(k, k) * alpha(l, l);
      const double cross = alpha(k, l) * alpha(l, k);
      if (diagonal + cross == 0) continue;
      const double measure = std::abs(diagonal - cross) / std::abs(diagonal + cross);
      if (measure < smallest) {
        smallest = measure;
        names = nameOf(k) + " and " + nameOf(l);
      }
    }
  }
  return names.empty() ? FitError::None : errors_.With(FitError::MutualDependency, names);
}

double TwoSidedQuantile(const FitStatistics& statistics, double level) {
  const int degrees = statistics.chiSquare.points - static_cast<int>(statistics.varying.size());
  if (degrees <= 0 || level <= 0) return kMissingValue;
  return coreutil::StudentQuantile((level + 1) / 2, degrees);
}

void FitRun::ComputeParameterErrors() {
  for (int i = 0; i < parameters_.Count(); ++i) {
    parameters_[i].error = parameters_[i].dependency = 0;
  }
  FitStatistics& statistics = statistics_;
  const double chiSquare = statistics.chiSquare.reduced;
  const double t = statistics.tValue = TwoSidedQuantile(statistics, settings_.confLevel);

  for (int k = 0; k < statistics.varCov.Rows(); ++k) {
    const int index = statistics.varying[k];
    const double variance = statistics.varCov(k, k);
    Parameter& parameter = parameters_[index];
    parameter.error = parameter.halfWidth = parameter.dependency = kMissingValue;
    if (IsMissing(variance) || !std::isfinite(variance)) continue;

    if (variance > 0 && chiSquare > 0) {
      parameter.error = std::sqrt(IsScaledByChiSquare(index) ? chiSquare * variance : variance);
      if (!IsMissing(t)) parameter.halfWidth = t * parameter.error;
    }
    const double inflation = statistics.alpha(k, k) * variance;
    if (std::abs(inflation) > kSmallestInflation && std::abs(inflation) < kLargestInflation) {
      parameter.dependency = 1 - 1 / inflation;
    }
  }
}

FitError FitRun::ComputeErrors(DependencyCheck check) {
  InvertCurvature();
  ComputeParameterErrors();
  return check == DependencyCheck::Run ? CheckMutualDependency() : FitError::None;
}

}  // namespace kavolt::fit
