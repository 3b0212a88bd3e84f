// What a minimiser sees of a fit: the values of the varying parameters, the sums that a pass over
// the data gives at them, the feasible region, and where it reports. The fit builds the problem
// from its datasets, weights, constraints and function, and keeps all the rest.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "abi/fit_records.h"
#include "fit/engine/state/fit_error.h"
#include "fit/engine/state/minimiser_records.h"

namespace kavolt::fit {

class LeastSquaresProblem {
 public:
  virtual ~LeastSquaresProblem() = default;

  virtual std::vector<double> Values() const = 0;
  virtual void SetValues(std::span<const double> values) = 0;

  // A pass over the data at the present values, for the sums of squares alone.
  virtual FitError SumSquares(ChiSquare& result) = 0;

  // A pass that gives the sums of squares and the curvature together, which tells the host nothing
  // of itself. One that fails short of an overflow leaves the chi-square that `equations` held.
  virtual FitError FormNormalEquations(NormalEquations& equations) = 0;

  // With derivatives from the function, and nothing that needs a pass of its own, the pass over a
  // trial can form its normal equations too.
  virtual bool CanGatherWithTrials() const = 0;

  // The chi-square of the values that the minimiser has settled on, for now or for good.
  virtual void Accept(const ChiSquare& chiSquare) = 0;

  // Into the bounds and onto the constraints; a step from `previous` is confined in `metric` too.
  virtual FitError MakeFeasible() = 0;
  virtual FitError ConfineStep(std::span<const double> previous, const Matrix* metric) = 0;
  virtual bool HasConstraints() const = 0;
  // Where the bounds put `values`, a step from `previous`; without bounds they stay.
  virtual void ClampToBounds(std::span<const double> /*previous*/,
                             std::span<double> /*values*/) const {}

  // Where the normal equations give no step: no parameter has any influence (None carries on), or
  // the damped matrix has no decomposition.
  virtual FitError NoCurvature() = 0;
  virtual FitError NoDecomposition() = 0;

  // What the minimisers report as they go.
  virtual void ValuesChanged() {}
  virtual void IterationDone(int /*number*/, FitError /*outcome*/, double /*mu*/) {}
  virtual void ShowStatus(abi::FitStatus /*status*/, std::string_view /*text*/ = {}) {}
};

}  // namespace kavolt::fit
