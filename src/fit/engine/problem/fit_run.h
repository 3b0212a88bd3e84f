// One run of a fit over its points, from the preparation to the parameters' errors. The passes
// that give the weighted sums of squares and the normal equations are in chi_square.cpp; the rest
// of the run is in fit_run.cpp: its stages (the preparation, the turn to the windows, and the pass
// or the minimiser that was asked for), its preparation (the ranges, the varying parameters, the
// constraints), its feasible region, the runs of the minimisers over it as their problem
// (fit_problem.h), and what it keeps of them: the statistics, the covariance, the errors and the
// warning of dependent parameters. The driver of the iterations builds it once a run, once the
// session has begun, from what the run uses: the bound data with their weights, the parameters
// with their constraints, the settings, and where the results go (the statistics, the iteration
// counts, the result codes). The fit object stays what the scripts and the windows see; the run
// reaches it only to evaluate the function (`Evaluator`), to run the function's code between the
// steps and to show the status.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

class SquareSums;
class Spread;

enum class RunKind : std::uint8_t {
  Statistics,  // no iterations: the normal equations and the covariance at the present values
  Live,        // Levenberg-Marquardt, showing the function on the data meanwhile
  Iterate,     // Levenberg-Marquardt
  Fit,         // the same, and then the fit curves
  Simplex,
};

struct RunRequest {
  RunKind kind = RunKind::Iterate;
  double count = 0;  // of iterations; 0 only computes the chi-square
  bool fromScript = false;

  // Whether the function is drawn on the data while the run goes on.
  bool ShowsCurvesOnData() const {
    return kind == RunKind::Live || (kind == RunKind::Simplex && !fromScript);
  }
};

// A run's turn to the windows once it is prepared: the fit's graph brought forward, and with
// `curvesOnData` a curve made on each dependent's data. The windows lie beyond the run's problem,
// so the driver hands the run this.
using ShowRun = void (*)(FitObject& fit, bool curvesOnData);

// Whether the function's values also go to the curves on the data.
enum class LiveValues : bool { Skip, Write };

// Whether the errors of a run come with the warning of parameters that depend on each other.
enum class DependencyCheck : bool { Skip, Run };

// Makes a function that passed its check ready to be evaluated: every parameter must have a value,
// the constants are evaluated, and the function's code is verified (a formula is compiled).
FitError PrepareEvaluation(FitObject& fit);

// Evaluates the function's constants into the fit; they also become variables of a user's formula.
FitError ApplyFunctionConstants(FitObject& fit, FitFuncDef& function);

// Student's t for a two-sided interval at the fit's degrees of freedom, which the parameters'
// confidence half-widths and the bands share; missing if there are none.
double TwoSidedQuantile(const FitStatistics& statistics, double level);

class FitRun {
 public:
  explicit FitRun(FitObject& fit)
      : fit_(fit),
        host_(fit.host),
        data_(fit.data),
        parameters_(fit.parameters),
        constraints_(fit.constraints),
        settings_(fit.settings),
        statistics_(fit.statistics),
        iteration_(fit.iteration),
        errors_(fit.errors) {}
  FitRun(const FitRun&) = delete;
  FitRun& operator=(const FitRun&) = delete;

  // The stages of the run that `request` asks for: the preparation, the turn to the windows, and
  // then the pass or the minimiser. Nothing where the preparation succeeds and a simplex is asked
  // for no iterations; the windows have turned then, but no curve is drawn on the data. A request
  // for a live run whose function's code runs when the parameters change becomes a plain one.
  std::optional<FitError> Carry(RunRequest& request, ShowRun show);

  // The function's evaluation, the data's ranges, the varying parameters, and the function's
  // constraints over them. AllFixed where nothing varies, TooFewPoints where no dependent has a
  // point.
  FitError Prepare();

  // Parses the function's constraints unless that is done, and reduces them to the parameters that
  // vary now. Without the function's switch or a text there are none.
  FitError PrepareConstraints();

  // Puts the parameters inside their bounds, then inside the constraints.
  FitError MakeFeasible();

  // For a step from `previous`: the constraints first, then the bounds. With a metric, the step is
  // projected in that before the plain one is tried. Where the bounds undo the projection, the
  // bounds they met join it; ConstraintsViolated where the point still breaks a constraint.
  FitError ConfineStep(std::span<const double> previous, const Matrix* metric);
  bool HasConstraints() const { return !constraints_.Effective().empty(); }

  // The passes over the points. Both leave out the rows where a value is missing or the function
  // fails. After an overflow the sums are missing.
  FitError ComputeChiSquare(ChiSquare& result, LiveValues live = LiveValues::Skip);

  // A pass that forms the normal equations at the present values, with the sums of squares, and
  // shows nothing of itself. A pass that ends early leaves the coefficient of determination that
  // `equations` held, and one that fails short of an overflow the chi-square too.
  FitError FormNormalEquations(NormalEquations& equations);

  // Makes them the fit's statistics, at the present values, apart from the covariance.
  void StoreNormalEquations(NormalEquations equations);

  // Both at once, with the host told of the pass.
  FitError AccumulateNormalEquations();

  // What follows from the normal equations. Where they give no step or covariance: when no
  // parameter has any influence, a failure if the user can be told, and when their decomposition
  // fails.
  FitError ReportNoCurvature();
  FitError ReportDecompositionFailure();

  // Forms the variance-covariance matrix. If that fails, all its elements are missing.
  FitError InvertCurvature();

  // Warns of the two parameters whose effects are most nearly the same, if they are too nearly so.
  FitError CheckMutualDependency();

  // The standard errors, confidence half-widths and dependencies.
  void ComputeParameterErrors();

  // All three after a minimiser has run, the warning only where `check` asks for it.
  FitError ComputeErrors(DependencyCheck check);

  // The minimisers. Levenberg-Marquardt iterates until it converges, cannot improve or has had
  // its iterations, and then computes the errors; MutualDependency is a warning that comes with a
  // finished fit. The simplex makes at most about MAXITER evaluations; even after a failure the
  // parameters are those of the best vertex.
  FitError RunLevenbergMarquardt(int iterations);
  FitError RunSimplex();

  // The simplex, and at its best vertex the normal equations, the covariance and the errors.
  FitError MinimiseBySimplex();

  // No iterations: the normal equations and the covariance at the present values.
  FitError ComputeStatistics();

  // What the minimisers' problem (fit_problem.h) reaches through the run.
  FitObject& Fit() const { return fit_; }
  MinimiserSettings Settings() const;

 private:
  FitError Compute(RunRequest& request);
  FitError SumSquares(int set, LiveValues live, SquareSums& sums);
  FitError SumNormalEquations(int set, SquareSums& sums, Spread& spread,
                              NormalEquations& equations);
  bool IsScaledByChiSquare(int parameter) const;
  FitError ParseConstraintsOnce(std::string_view text);
  FitError Enforce(const Matrix* metric);
  FitError ConfineWithBounds(std::span<const double> trial, std::span<const double> previous,
                             const Matrix* metric);

  FitObject& fit_;
  const HostLink host_;
  FitData& data_;
  Parameters& parameters_;
  LinearConstraints& constraints_;
  const FitSettings& settings_;
  FitStatistics& statistics_;
  IterationState& iteration_;
  ErrorState& errors_;
};

}  // namespace kavolt::fit
