#include "fit/engine/problem/covariance.h"

#include <algorithm>
#include <cmath>

#include "coreutil/distributions.h"
#include "fit/engine/numerics/damped_system.h"
#include "fit/engine/problem/fit_run.h"

namespace kavolt::fit {
namespace {

constexpr double kDependencyLimit = 1e-10;
// Beyond these the product of a curvature and its variance says nothing about dependency.
constexpr double kSmallestInflation = 1.7e-307;
constexpr double kLargestInflation = 1.7e307;

}  // namespace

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
