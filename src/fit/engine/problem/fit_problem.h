// The least-squares problem of a fit, as its minimisers see it: the passes and the feasible region
// of one run of the fit, to which it hands each question straight on. The runs of the minimisers
// over it are the run's (fit_run.h).
#pragma once

#include "fit/engine/numerics/least_squares_problem.h"
#include "fit/engine/problem/fit_run.h"
#include "fit/engine/state/bound_code.h"

namespace kavolt::fit {

class FitProblem final : public LeastSquaresProblem {
 public:
  explicit FitProblem(FitRun& run) : run_(run), fit_(run.Fit()) {}

  std::vector<double> Values() const override { return fit_.parameters.VaryingValues(); }
  void SetValues(std::span<const double> values) override {
    fit_.parameters.SetVaryingValues(values);
  }
  FitError SumSquares(ChiSquare& result) override { return run_.ComputeChiSquare(result); }

  // A pass that fails short of an overflow leaves the chi-square of the accepted values, which the
  // fit shows.
  FitError FormNormalEquations(NormalEquations& equations) override {
    equations.chiSquare = fit_.statistics.chiSquare;
    return run_.FormNormalEquations(equations);
  }
  bool CanGatherWithTrials() const override;
  void Accept(const ChiSquare& chiSquare) override { fit_.statistics.chiSquare = chiSquare; }

  FitError MakeFeasible() override { return run_.MakeFeasible(); }
  FitError ConfineStep(std::span<const double> previous, const Matrix* metric) override {
    return run_.ConfineStep(previous, metric);
  }
  bool HasConstraints() const override { return run_.HasConstraints(); }
  void ClampToBounds(std::span<const double> previous, std::span<double> values) const override {
    fit_.parameters.ClampToBounds(previous, values);
  }
  FitError NoCurvature() override { return run_.ReportNoCurvature(); }
  FitError NoDecomposition() override { return run_.ReportDecompositionFailure(); }

  void ValuesChanged() override { RunOnParamChange(fit_, ChangeTiming::EachStep); }
  void IterationDone(int number, FitError outcome, double mu) override;
  void ShowStatus(abi::FitStatus status, std::string_view text) override {
    fit_.ShowStatus(status, std::string(text));
  }

 private:
  FitRun& run_;
  FitObject& fit_;
};

}  // namespace kavolt::fit
