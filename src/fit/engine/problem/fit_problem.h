// The least-squares problem of a fit, as its minimisers see it, and the runs of the minimisers with
// what the fit keeps of them: the statistics, the errors and the session's count of iterations.
#pragma once

#include "fit/engine/numerics/least_squares_problem.h"
#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

class FitProblem final : public LeastSquaresProblem {
 public:
  explicit FitProblem(FitObject& fit) : fit_(fit) {}

  std::vector<double> Values() const override { return fit_.parameters.VaryingValues(); }
  void SetValues(std::span<const double> values) override;
  FitError SumSquares(ChiSquare& result) override;
  FitError FormNormalEquations(NormalEquations& equations) override;
  bool CanGatherWithTrials() const override;
  void Accept(const ChiSquare& chiSquare) override { fit_.statistics.chiSquare = chiSquare; }

  FitError MakeFeasible() override;
  FitError ConfineStep(std::span<const double> previous, const Matrix* metric) override;
  bool HasConstraints() const override { return !fit_.constraints.Effective().empty(); }
  void ClampToBounds(std::span<const double> previous, std::span<double> values) const override {
    fit_.parameters.ClampToBounds(previous, values);
  }
  FitError NoCurvature() override;
  FitError NoDecomposition() override;

  void ValuesChanged() override;
  void IterationDone(int number, FitError outcome, double mu) override;
  void ShowStatus(abi::FitStatus status, std::string_view text) override;

 private:
  FitObject& fit_;
};

MinimiserSettings SettingsOf(const FitObject& fit);

// Iterates a prepared fit until it converges, cannot be improved or has had its iterations, and
// then computes the errors. MutualDependency is a warning that comes with a finished fit.
FitError RunLevenbergMarquardt(FitObject& fit, int iterations);

// Minimises a prepared fit by the simplex, with at most about MAXITER evaluations. Even after a
// failure the parameters are those of the best vertex.
FitError RunSimplex(FitObject& fit);

}  // namespace kavolt::fit
