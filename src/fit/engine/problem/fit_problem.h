// The least-squares problem of a fit, as its minimisers see it: the passes and the feasible region
// of one run of the fit. The runs of the minimisers over it are the run's (fit_run.h).
#pragma once

#include "fit/engine/numerics/least_squares_problem.h"
#include "fit/engine/problem/fit_run.h"

namespace kavolt::fit {

class FitProblem final : public LeastSquaresProblem {
 public:
  explicit FitProblem(FitRun& run) : run_(run), fit_(run.Fit()) {}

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
  FitRun& run_;
  FitObject& fit_;
};

}  // namespace kavolt::fit
