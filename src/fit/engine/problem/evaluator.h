// What the fitting function gives at one point, and how that changes with the parameters.
#pragma once

#include <cmath>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "fit/engine/state/fit_object.h"

namespace kavolt::fit {

// Evaluates one fit set of a function that has passed PrepareEvaluation. The point is that of the
// set's independent records and the fit object's current row; the values go to its dependent
// records. A value or derivative that is refused, missing or not finite fails the evaluation.
class Evaluator {
 public:
  Evaluator(FitObject& fit, int set);
  Evaluator(const Evaluator&) = delete;
  Evaluator& operator=(const Evaluator&) = delete;
  ~Evaluator();

  bool EvaluateFitFunction() {
    return oneFormulaValue_ ? EvaluateFormula(nullptr) : Call(abi::kFitValue);
  }

  // Also fills the Jacobian: from the function if it has derivatives, else by forward differences.
  bool EvaluateWithJacobian();

  // The same for the bands: differences take the steps that the bands take.
  bool GradientAtPoint() {
    return analytic_ ? EvaluateWithJacobian() : Differentiate(&FitSettings::BoundedStep);
  }

  // The Jacobian has a row for each dependent of the set, and a column for each varying parameter
  // that the set uses. These are the columns' positions among all the varying parameters.
  std::span<const int> Columns() const { return columns_; }
  std::span<const double> JacobianRow(int dependent) const { return jacobian_.Row(dependent); }

  // One peak of the last evaluation alone, on the baseline if the definition asks for that.
  double Peak(int peak) const;

  // Whether the function serves many points at once, and with `derivatives` its derivatives too:
  // one of a group library, in a set of one variable and one dependent. So does a pure formula of
  // one variable and one dependent, for its values and their differences: nothing it does can tell
  // it from a pass that evaluates it between the rows' other steps.
  bool ServesBlocks(bool derivatives) const {
    if (block_ != nullptr) return !derivatives || analytic_;
    return (!derivatives || !analytic_) && oneFormulaValue_ && IsPureFormula();
  }

  // Whether an evaluation can read nothing that the fit writes meanwhile, such as its curves: a
  // user's formula or compiled code that the core has found to read only variables.
  bool SeesNoCells() const {
    return IsPureFormula() || (bindsCompiled_ && fit_.code.BoundCodeReadsOnlyVariables());
  }

  // The same for an evaluation of many points at once: a library's gets nothing but its arguments.
  bool BlocksSeeNoCells() const { return block_ != nullptr || SeesNoCells(); }

  // Whether the function is a user's formula, one expression that reads only variables, whose
  // value depends on nothing but the point and the parameters. A script or compiled code may keep
  // values of its own from one point to the next.
  bool IsPureFormula() const { return script_ != nullptr && script_->ReadsOnlyVariables(); }

  // Room for numbers that are all written before they are read, which a longer size leaves as it
  // finds them: a pass over many points then pays nothing for clearing what it writes anyway.
  template <class T>
  struct Unset : std::allocator<T> {
    template <class U>
    struct rebind {
      using other = Unset<U>;
    };
    template <class U>
    void construct(U* place) {
      ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments) {
      ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
  };
  using Numbers = std::vector<double, Unset<double>>;

  // The values at the points `x` of the variable, with `derivatives` the Jacobian's rows as well.
  struct BlockValues {
    Numbers fitted;
    std::vector<std::uint8_t, Unset<std::uint8_t>> usable;  // as a point's own evaluation would be
    bool allUsable = false;
    std::vector<const double*> columns;  // of the Jacobian, a number for each point
    Vector sums;                         // the columns of parameters that feed several slots
    // What a library's function is handed: the parameters by slots, and its derivatives and
    // failures.
    Vector parameters, slopes;
    std::vector<std::uint8_t> failures;
  };
  void EvaluateBlock(std::span<const double> x, bool derivatives, BlockValues& values);

  // The same for a user's formula, worked out by the core in parts on its threads: each part,
  // once its values (and differences) are in `values`, goes to the taker on the thread that
  // worked it out. Each point's `usable` says whether it is; `allUsable` stays false. Where the
  // core does not serve such runs, nothing is evaluated; where it refuses, the values are not
  // usable, and the parts taken meanwhile count for nothing.
  ScriptFunction::RunAnswer EvaluateFormulaInParts(std::span<const double> x, bool derivatives,
                                                   BlockValues& values,
                                                   ScriptFunction::Parts parts);

  // Whether blocks can be evaluated on several threads at once, each into values of its own, with
  // EvaluateLibraryBlock: a library's function, which reads nothing but its arguments.
  bool BlocksRunConcurrently() const { return block_ != nullptr; }
  // How the values of a library's block are looked at: each point's marked usable or not, or,
  // for sums that refuse every value and derivative that is not finite or is missing, only whether
  // the function failed at some point, which `allUsable` then says alone; `usable` is left as it
  // was. Slopes that are added together are still looked at one by one.
  enum class Checks { EachPoint, FailuresOnly };
  void EvaluateLibraryBlock(std::span<const double> x, bool derivatives, BlockValues& values,
                            Checks checks = Checks::EachPoint) const;

 private:
  static constexpr int kFixed = -1;

  bool Call(std::int32_t flags);
  bool CallScript(std::int32_t flags);
  void EvaluateFormulaBlock(std::span<const double> x, bool derivatives, BlockValues& values);
  bool DifferentiateBlock(std::span<const double> x, BlockValues& values);
  void PrepareShifts(std::size_t points, BlockValues& values);
  bool MarkPart(BlockValues& values, bool derivatives, std::size_t first, std::size_t count) const;
  void DifferentiatePoints(std::span<const double> x, BlockValues& values);

  // The most common formula has one variable and one dependent, and takes no loops.
  bool EvaluateFormula(double* derivatives) {
    x_[1] = variables_.front().x;
    return script_->Evaluate(&x_[1], &y_[1], derivatives) && Take(dependents_.front(), y_[1]);
  }

  static bool IsUsable(double value) { return std::isfinite(value) && !IsMissing(value); }

  static bool Take(Dependent& dependent, double value) {
    if (!IsUsable(value)) return false;
    dependent.fitted = value;
    return true;
  }
  bool TakeValues();
  bool CollectDerivatives();
  bool Differentiate(double (FitSettings::*stepAt)(double) const);

  FitObject& fit_;
  const FitFuncDef& function_;
  const bool analytic_;
  std::span<const int> map_;
  std::span<Independent> variables_;
  std::span<Dependent> dependents_;

  std::vector<int> columns_;
  std::vector<int> columnOfSlot_;
  bool sharesColumns_ = false;  // some parameter feeds more than one slot
  Matrix jacobian_;

  // A user's formula of the first set goes to the core's script engine straight from here.
  ScriptFunction* script_ = nullptr;
  bool oneFormulaValue_ = false;  // a formula of one variable and one dependent
  abi::FitBlockFunction* block_ = nullptr;
  Numbers blockDerivatives_;  // of a formula, by columns
  std::vector<ScriptFunction::Shift> shifts_;
  Vector steps_;

  Vector p_, x_, y_, dydp_, unshifted_;
  std::vector<DatasetHandle> datasets_;
  FunctionCall call_;
  // Compiled code reads the parameters from `p_` for as long as the evaluator lives: around a pass
  // over the set's rows, or the making of a curve. False where another evaluator has bound them.
  bool bindsCompiled_ = false;
};

// The value of a dependent where its set's variables are `x`; missing if the evaluation fails.
double EvalDependentAtX(FitObject& fit, int dependent, int row, std::span<const double> x);

// The places between the data's x values where a dependent equals `target`.
inline constexpr std::size_t kMaxRoots = 20;
Vector FindXForValue(FitObject& fit, int dependent, double target);

}  // namespace kavolt::fit
