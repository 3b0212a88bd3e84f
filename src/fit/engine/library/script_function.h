// A user's formula as the core's script engine evaluates it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fit/engine/library/definition.h"
#include "fit/engine/library/host_services.h"

namespace kavolt::fit {

class ScriptFunction {
 public:
  ScriptFunction() = default;
  ScriptFunction(const HostLink& host, const FitFuncDef& definition);

  // The parameters are the core's variables of their names. The arrays count from 0, and
  // `derivatives` may be null. False if the core refuses any step.
  bool Evaluate(const double* x, double* y, double* derivatives) {
    if (inOneVariable_ && !problem_)
      return Set(independents_.front(), *x) && Run(results_.front(), y) && SetsResult(*y);
    return EvaluateAll(x, y, derivatives);
  }

  // The values at each of `x` without derivatives, each as a point's own evaluation gives it;
  // `given` is 1 where the core did as asked. True where it did at every point.
  bool EvaluateRun(std::span<const double> x, double* y, std::uint8_t* given);

  // The values once more for each shift, with the parameter kept at `place` read as `value`, for
  // differences. Where the core does not serve such runs, nothing is evaluated.
  struct Shift {
    const double* place;
    double value;
    double* y;
  };
  enum class RunAnswer { Done, Refused, NotServed };
  // Where `parts` has a taker, the core hands it each part of that many rows once the part's
  // values are in place, on the thread that worked them out (see abi::FormulaRun).
  struct Parts {
    int rows;
    void (*take)(void* context, std::int32_t first, std::int32_t count);
    void* context;
  };
  RunAnswer EvaluateShiftedRun(std::span<const double> x, double* y, std::span<const Shift> shifts,
                               Parts parts = {0, nullptr, nullptr});

  // Whether the core has said that its formula, an expression of one variable, reads nothing but
  // variables: then nothing that is written between two evaluations can change the next.
  bool ReadsOnlyVariables() const {
    return inOneVariable_ && !problem_ && results_.front().record.readsOnlyVariables != 0;
  }

  // What makes the formula unusable whatever the values are.
  const std::optional<std::string>& Problem() const { return problem_; }

 private:
  // A text that the core compiles on first use.
  struct Prepared {
    std::string text;
    abi::PreparedText record{};
  };

  struct Variable {
    std::string name;
    abi::VariableSetting setting{};
  };

  struct Equation {
    Variable variable;
    Prepared expression;
    double value = 0;  // at the last row
  };

  void ParseEquations(std::string_view text);
  void TakeSoleEquation();
  void DeclareDerivatives(const FitFuncDef& definition);
  bool EvaluateAll(const double* x, double* y, double* derivatives);
  bool RunScript();
  bool EvaluateEquations(double* y);

  bool Set(Variable& variable, double value) const {
    variable.setting.value = value;
    return host_.Ask(abi::Request::SetVariable, variable.name.c_str(), &variable.setting);
  }

  // The record keeps the core's note of the compiled text from one row to the next.
  bool Run(Prepared& prepared, double* value) const {
    prepared.record.text = prepared.text.c_str();
    return host_.Ask(abi::Request::EvaluatePrepared, &prepared.record, value);
  }
  bool ReadAll(std::vector<Prepared>& expressions, double* values) const;

  // The dependent variable of a sole equation set to its value, as the equation sets it.
  bool SetsResult(double value) { return !sets_ || Set(*sets_, value); }

  // Where a run's last evaluation leaves its value, and the taker of its parts.
  struct LastValue {
    std::size_t row;
    const double* values;
    Parts parts;
    double value = 0;
  };

  HostLink host_;
  std::vector<Variable> independents_;
  std::vector<Variable> assigned_;  // the dependent variables of a script
  std::vector<Equation> equations_;
  std::optional<Prepared> script_;
  std::vector<Prepared> results_;
  std::vector<std::size_t> resultEquations_;  // the last equation that gives each result
  std::vector<Prepared> derivatives_;
  std::optional<Variable> sets_;  // the variable that a sole equation gives
  std::optional<std::string> problem_ = "it is empty";
  bool inOneVariable_ = false;  // an expression of one variable, the most common formula
  // The arrays of a shifted run's record.
  std::vector<const double*> places_;
  std::vector<double> shiftedValues_;
  std::vector<double*> shiftedY_;
};

}  // namespace kavolt::fit
