#include "objects/stat/stat_pr.h"

#include <fmt/core.h>

#include <utility>

namespace kavolt::stat {
namespace {

void FillPowers(Real x, std::span<Real> powers) {
  Real power = 1;
  for (Real& each : powers) each = std::exchange(power, power * x);
}

// Column j holds the coefficients of (x - centre)^j, each column following from the one before.
NuMX ExpansionAbout(Real centre, int order) {
  NuMX expansion = NuMX::Identity(order + 1);
  for (int j = 1; j <= order; ++j) {
    for (int i = 0; i < j; ++i) {
      expansion(i, j) = (i > 0 ? expansion(i - 1, j - 1) : 0) - centre * expansion(i, j - 1);
    }
  }
  return expansion;
}

template <class Function>
Real WeightedSum(const Points& points, Function ofX) {
  Real sum = 0;
  for (int i = 0; i < points.Count(); ++i) sum += points.Weight(i) * ofX(points.x[i]);
  return sum;
}

}  // namespace

StatPR::StatPR(StatProperties& owner) : MRPRRegression(owner) {
  DeclareSubMembers({{&order_, "ORDER"}});
  DeclareCoefficients();
}

bool StatPR::Compute() {
  ClearResults();
  const int order = order_.Value();
  if (order < 0 || order > NuParaVector::kSize) {
    return Fail(StatError::BadOrder, fmt::format("the order is 0 to {}", NuParaVector::kSize));
  }
  const auto points = LoadPoints({.unbound = StatError::DataUnbound,
                                  .empty = StatError::DataEmpty,
                                  .badWeight = StatError::PolynomialWeights,
                                  .takesNegativeErrors = false});
  if (!points) return false;
  if (points->Count() <= order) return Fail(StatError::TooFewRows, "too few points");

  const Real centre =
      WeightedSum(*points, [](Real x) { return x; }) / WeightedSum(*points, [](Real) { return 1; });
  const auto fit = Solve(*points, order, [&](int i, std::span<Real> terms) {
    FillPowers(points->x[i] - centre, terms);
  });
  if (!fit) return false;

  stat_.xMean.Store(centre);
  stat_.sxx.Store(WeightedSum(*points, [&](Real x) { return Square(x - centre); }));
  StoreResults(*fit, ExpansionAbout(centre, order));
  return WriteOutputs(*points, *fit, centre);
}

// The centred form keeps its digits where raw powers would cancel, as those of years do.
bool StatPR::WriteOutputs(const Points& points, const LeastSquares& fit, Real centre) const {
  NuCvec powers(fit.coefficients.size());
  const auto termsAt = [&](Real x) -> const NuCvec& {
    FillPowers(x - centre, powers);
    return powers;
  };
  Curve curve{[&](Real x) { return Dot(termsAt(x), fit.coefficients); }};
  if (order_.Value() > 0) {
    curve.leverageAt = [&](Real x) { return fit.covariance.QuadraticForm(termsAt(x)); };
  }
  nu::NuResultData residuals(stat_.resData.Text());
  return WriteResiduals(residuals, points, [&](int i) { return fit.residuals[i]; }) &&
         WriteCurves(curve, StatError::PolynomialCurve);
}

}  // namespace kavolt::stat
