#include "fit/engine/problem/covariance.h"

#include <algorithm>
#include <cmath>

#include "coreutil/distributions.h"
#include "fit/engine/numerics/damped_system.h"

namespace kavolt::fit {
namespace {

constexpr double kDependencyLimit = 1e-10;
// Beyond these the product of a curvature and its variance says nothing about dependency.
constexpr double kSmallestInflation = 1.7e-307;
constexpr double kLargestInflation = 1.7e307;

// With weights the data's errors are known, and need not be estimated from the residuals.
bool IsScaledByChiSquare(FitObject& fit, int parameter) {
  if (FitSettings::errorsWithChiSq) return true;
  const auto isUnweighted = [](const Dependent& each) { return each.weighting == Weighting::None; };
  if (fit.data.SetCount() > 1 && parameter < fit.parameters.WorkingCount() &&
      fit.parameters.sharedAcrossSets[parameter]) {
    return std::ranges::any_of(fit.data.dependents, isUnweighted);
  }
  for (int set = 0; set < fit.data.SetCount(); ++set) {
    if (std::ranges::count(fit.parameters.MapOf(set), parameter) > 0) {
      return isUnweighted(fit.data.DependentsOf(set).front());
    }
  }
  return true;
}

}  // namespace

// A fit in which no parameter has any influence stops only if the user can be told.
FitError ReportNoCurvature(FitObject& fit) {
  if (fit.errors.msgPrompt == ErrorState::kSilent) return FitError::None;
  fit.errors.Show(fit.host, FitError::ZeroCurvature);
  return FitError::Failed;
}

FitError ReportDecompositionFailure(FitObject& fit) {
  return fit.errors.Fail("The singular value decomposition of the normal equations failed.");
}

FitError InvertCurvature(FitObject& fit) {
  FitStatistics& statistics = fit.statistics;
  for (int k = 0; k < statistics.varCov.Rows(); ++k) {
    std::ranges::fill(statistics.varCov.Row(k), kMissingValue);
  }
  if (HasNoCurvature(statistics.alpha)) {
    if (const FitError error = ReportNoCurvature(fit); error != FitError::None) return error;
  }

  const std::optional<int> useless = FindZeroDiagonal(statistics.alpha);
  std::optional<Matrix> inverse = useless ? std::nullopt : InvertByFullPivoting(statistics.alpha);
  if (!inverse) {
    inverse = SingularValuePseudoInverse(statistics.alpha, fit.settings.singularCriterion);
  }
  if (!inverse) return ReportDecompositionFailure(fit);
  statistics.uninfluential.clear();
  if (useless) {
    statistics.uninfluential = fit.parameters[statistics.varying[*useless]].name;
    fit.errors.Show(fit.host, fit.errors.With(FitError::ZeroDiagonal, statistics.uninfluential));
  }
  statistics.varCov = std::move(*inverse);
  statistics.stale = false;
  return FitError::None;
}

// For the cosine c between two columns of the Jacobian, the measure is (1 - c^2) / (1 + c^2).
FitError CheckMutualDependency(FitObject& fit) {
  const Matrix& alpha = fit.statistics.alpha;
  const auto nameOf = [&](int k) { return fit.parameters[fit.statistics.varying[k]].name; };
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
  return names.empty() ? FitError::None : fit.errors.With(FitError::MutualDependency, names);
}

double TwoSidedQuantile(const FitStatistics& statistics, double level) {
  const int degrees = statistics.chiSquare.points - static_cast<int>(statistics.varying.size());
  if (degrees <= 0 || level <= 0) return kMissingValue;
  return coreutil::StudentQuantile((level + 1) / 2, degrees);
}

void ComputeParameterErrors(FitObject& fit) {
  for (int i = 0; i < fit.parameters.Count(); ++i) {
    fit.parameters[i].error = fit.parameters[i].dependency = 0;
  }
  FitStatistics& statistics = fit.statistics;
  const double chiSquare = statistics.chiSquare.reduced;
  const double t = statistics.tValue = TwoSidedQuantile(statistics, fit.settings.confLevel);

  for (int k = 0; k < statistics.varCov.Rows(); ++k) {
    const int index = statistics.varying[k];
    const double variance = statistics.varCov(k, k);
    Parameter& parameter = fit.parameters[index];
    parameter.error = parameter.halfWidth = parameter.dependency = kMissingValue;
    if (IsMissing(variance) || !std::isfinite(variance)) continue;

    if (variance > 0 && chiSquare > 0) {
      parameter.error =
          std::sqrt(IsScaledByChiSquare(fit, index) ? chiSquare * variance : variance);
      if (!IsMissing(t)) parameter.halfWidth = t * parameter.error;
    }
    const double inflation = statistics.alpha(k, k) * variance;
    if (std::abs(inflation) > kSmallestInflation && std::abs(inflation) < kLargestInflation) {
      parameter.dependency = 1 - 1 / inflation;
    }
  }
}

}  // namespace kavolt::fit
